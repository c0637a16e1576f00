// Feeds arbitrary page texts through step two as the command-line tool runs
// it: decoding, the parser, the file name and the file passes into a
// temporary folder. Besides crashes and sanitizer reports it checks what must
// hold for every input: the records rebuild the list text, numbers are ASCII
// digits, exactly one file lands inside the folder with no temporary file
// left, and its bytes are what a plain, unhurried writer makes of the records.
//
// How an input becomes a page text: see fuzzinput.h.

#include "extract/extractioncommand.h"
#include "extract/friendlistparser.h"
#include "extract/friendsfolder.h"
#include "extract/headlessextraction.h"
#include "extract/texts.h"
#include "fuzz/fuzzinput.h"
#include "platform/textbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

using fuzzing::check;
using fuzzing::fail;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

const QString &folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        fail("no temporary folder");
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> input = fuzzing::pageTextFromInput(data, size);
    if (!input)
        return 0;
    const QString &pageText = *input;

    // The parser on its own, with fresh boxes as at a program's first run.
    {
        const qqf::FriendList list = qqf::ParseFriendList(pageText, u"Text6");
        fuzzing::checkRecords(list);
        check(list.groupName == qqf::CutGroupName(pageText), "group name cut disagrees");
    }

    // The whole command, as the command-line tool runs it.
    const QString &out = folder();
    const qqf::ExtractionResult result = qqf::RunHeadlessExtraction(pageText, out);

    const QStringList written = entries(out);
    switch (result.outcome) {
    case qqf::ExtractionOutcome::Saved: {
        // Whatever the group is called, its file lands right inside the folder.
        check(written.size() == 1, "not exactly one entry in the folder", written.join(u'|'));
        const QString path = QDir(out).filePath(written.first());
        check(QFileInfo(result.filePath).canonicalFilePath() == QFileInfo(path).canonicalFilePath(),
              "file written elsewhere", result.filePath);
        check(QFileInfo(path).isFile(), "entry is no file", path);
        QFile file(path);
        check(file.open(QIODevice::ReadOnly), "file does not open", path);
        const QByteArray expected = fuzzing::plainFileBytes(qqf::ParseFriendList(pageText, {}));
        check(file.readAll() == expected, "file bytes differ from the plain writer", path);
        break;
    }
    case qqf::ExtractionOutcome::NotSaved:
        // The folder is there and writable: any group name must be filed.
        fail("not saved", result.message);
    default:
        check(written.isEmpty(), "entries without a saved file", written.join(u'|'));
        break;
    }
    for (const QString &entry : written) {
        const QString path = QDir(out).filePath(entry);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    return 0;
}
