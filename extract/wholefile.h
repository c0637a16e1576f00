#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace qqf {

struct WriteResult
{
    bool saved = false;
    // Why the file was not saved, in the user's language, when it was not.
    QString reason;
    // Characters the ANSI code page could not hold, written as '?'.
    qsizetype replacedCharacters = 0;
};

// Writes a file's contents to `file`; false when something failed on the way.
// Where the failure lies elsewhere than in `file` (the workbook made in the
// temporary folder), `reason` says why in the user's language; otherwise the
// save says that writing failed.
using FileContents = std::function<bool(QIODevice &file, QString &reason)>;

// The one way every list file is saved, whatever its format. Checks the
// folder (there, and a folder), refuses to write through a symbolic link (also
// one that appears while the file is opened), removes what an earlier save of
// that file killed part way left beside it, and has `write` fill a temporary
// file in the same folder; that file takes the place of `filePath` in one step
// once `write` returned true and every byte reached the disk. An earlier file
// of that name stays as it was until then. The reason of a failure is in the
// user's language.
WriteResult SaveWholeFile(const QString &filePath, const FileContents &write);

} // namespace qqf
