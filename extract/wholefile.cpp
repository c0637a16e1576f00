#include "wholefile.h"

#include "extract/savechecks.h"
#include "platform/filesync.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

WriteResult failed(const QString &reason, const QString &detail = {})
{
    return { false, detail.isEmpty() ? reason : reason % u"（" % detail % u"）" };
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A temporary file beside the target is named after it, with a dot and six
// random letters or digits. Where the system can't keep it unnamed until it is
// complete (Windows), a save killed part way leaves it behind, and so did the
// workbook saves of earlier versions. Such files are removed before the next
// save of the file they were for, so that none stays for good. Only regular
// files: never a link or a folder of that name.
void removeLeftovers(const QFileInfo &target)
{
    const QString prefix = target.fileName() + u'.';
    constexpr qsizetype RandomPart = 6;
    QDirIterator entries(target.absolutePath(), QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QString name = entry.fileName();
        if (name.size() != prefix.size() + RandomPart || !name.startsWith(prefix)
            || !std::all_of(name.cbegin() + prefix.size(), name.cend(), isAsciiLetterOrDigit)
            || entry.isSymLink() || !entry.isFile())
            continue;
        QFile::remove(entry.filePath());
    }
}

// The save's file, which has the system start writing it to the disk every few
// MiB as they come. The sync before the commit then finds most of a large file
// on the disk already instead of waiting for all of it, and the system holds
// fewer unwritten pages meanwhile.
class WrittenBackFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 written = QSaveFile::writeData(data, length);
        if (written > 0) {
            m_sinceWriteBack += written;
            if (m_sinceWriteBack >= WriteBackStep) {
                // The whole file: pages already on their way are passed over.
                StartWriteBack(handle(), 0, 0);
                m_sinceWriteBack = 0;
            }
        }
        return written;
    }

private:
    static constexpr qint64 WriteBackStep = 8 * 1024 * 1024;
    qint64 m_sinceWriteBack = 0;
};

} // namespace

WriteResult SaveWholeFile(const QString &filePath, const FileContents &write)
{
    const QFileInfo target(filePath);
    if (const QString problem = FolderProblem(target); !problem.isEmpty())
        return failed(problem);
    // A save would go through the link to wherever it points, perhaps far
    // outside the folder.
    if (target.isSymLink())
        return failed(texts::save::Symlink.toString());
    if (target.isDir())
        return failed(SaveOpenFailure(target));
    removeLeftovers(target);

    // Unbuffered: every block reaches the system in write(), whose failure is
    // seen there; commit() does not report a failed last block.
    WrittenBackFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(SaveOpenFailure(QFileInfo(filePath)), file.errorString());
    // QSaveFile writes through a link that appeared since the check.
    if (QFileInfo(filePath).isSymLink()) {
        file.cancelWriting();
        return failed(texts::save::Symlink.toString());
    }

    QString reason;
    if (!write(file, reason) || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString detail = file.error() == QFileDevice::NoError ? QString()
                                                                    : file.errorString();
        file.cancelWriting();
        return reason.isEmpty() ? failed(texts::save::WriteFailure.toString(), detail)
                                : failed(reason);
    }
    if (const QString failure = SyncFailure(file); !failure.isEmpty()) {
        file.cancelWriting();
        return failed(texts::save::WriteFailure.toString(), failure);
    }
    if (!file.commit()) {
        // The folder may have gone while the file was written.
        const QFileInfo now(filePath);
        if (const QString problem = FolderProblem(now); !problem.isEmpty())
            return failed(problem, file.errorString());
        return failed(file.error() == QFileDevice::RenameError || now.isDir()
                              ? texts::save::ReplaceFailure.toString()
                              : texts::save::WriteFailure.toString(),
                      file.errorString());
    }
    // Where the system lets a file in use be deleted (Windows, Wine), the
    // folder can go while the file is written and the commit still succeed:
    // the file is gone then, and nothing was saved.
    if (!QFileInfo::exists(filePath)) {
        if (const QString problem = FolderProblem(QFileInfo(filePath)); !problem.isEmpty())
            return failed(problem);
        return failed(texts::save::WriteFailure.toString());
    }
    return { true, {} };
}

} // namespace qqf
