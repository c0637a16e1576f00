#include "downloadnamelimit.h"

namespace qqf {
namespace {

// 255 bytes, less the suffix ".download" that the file carries while it is
// written.
constexpr qsizetype MaxNameBytes = 255 - 9;

} // namespace

bool DownloadNameFits(const QString &name)
{
    return name.size() <= MaxNameBytes && name.toUtf8().size() <= MaxNameBytes;
}

} // namespace qqf
