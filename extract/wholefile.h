#pragma once

#include "extract/friendlistfile.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QTemporaryFile;

namespace qqf {

// Writes the file `filePath` whole or not at all: `write` fills a temporary
// file in the same folder, which takes the file's place only when `write`
// returned true and every byte reached the disk. An earlier file of that name
// stays as it was until then. The reason of a failure is in the user's
// language.
WriteResult SaveWholeFile(const QString &filePath, const std::function<bool(QIODevice &)> &write);

// For a writer that opens its file by name itself: a new, empty temporary file
// beside `target`, which commit() puts in the target's place. Removed unless
// committed.
class TemporaryFileBeside
{
public:
    explicit TemporaryFileBeside(const QString &target);
    ~TemporaryFileBeside();

    // Whether the temporary file could be made; when not, why not.
    bool isValid() const { return m_failure.reason.isEmpty(); }
    const WriteResult &failure() const { return m_failure; }
    QString path() const { return m_path; }

    // A failure while writing the temporary file, with what the writer said.
    WriteResult writeFailed(const QString &detail) const;
    // Replaces the target with the finished temporary file.
    WriteResult commit();

private:
    QString m_target;
    QString m_path;
    WriteResult m_failure;
    std::unique_ptr<QTemporaryFile> m_file;
};

} // namespace qqf
