#include "downloadname.h"

#include "extract/safefilename.h"
#include "platform/qt/downloadnamelimit.h"

#include <QTextBoundaryFinder>

namespace qqf {
namespace {

// What follows the last dot is the extension when it is this short: a name
// like "通知.这是一段很长的说明" has none.
constexpr qsizetype MaxExtensionLength = 16;

} // namespace

QString DownloadFileName(QStringView suggested)
{
    const qsizetype dot = suggested.lastIndexOf(u'.');
    const bool hasExtension = dot > 0 && dot + 1 < suggested.size()
            && suggested.size() - dot - 1 <= MaxExtensionLength;
    // Each part on its own: the extension must survive the stem's cleaning.
    QString stem = SafeFileName(hasExtension ? suggested.first(dot) : suggested);
    const QString extension = hasExtension ? u'.' + SafeFileName(suggested.sliced(dot + 1))
                                           : QString();
    if (DownloadNameFits(stem + extension))
        return stem + extension;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, stem);
    characters.toEnd();
    while (!stem.isEmpty() && !DownloadNameFits(stem + extension))
        stem.truncate(qMax<qsizetype>(characters.toPreviousBoundary(), 0));
    return stem + extension;
}

} // namespace qqf
