#include "savechecks.h"

#include "platform/filereplace.h"

#include <QFileDevice>
#include <QFileInfo>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

QString SaveOpenFailure(const QFileInfo &target)
{
    if (target.isDir())
        return u"无法替换原有的文件：已有一个同名的文件夹。"_s;
    if (!QFileInfo(target.absolutePath()).isWritable())
        return u"无法在这个文件夹中创建文件。"_s;
    if (target.exists())
        return u"无法替换原有的文件，它可能是只读的，或正被其他程序（如 Excel）打开。"_s;
    return u"无法在这个文件夹中创建文件。"_s;
}

QString SyncFailure(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return {};
    return SyncToDisk(fd);
}

} // namespace qqf
