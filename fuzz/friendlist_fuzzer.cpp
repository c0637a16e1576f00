// Feeds arbitrary page texts through step two's command, the page's copied
// text in a test's stand-ins for the window (tests/support/textextraction.h):
// decoding, the reading, the file name and the real save of the chosen format
// into a temporary folder. Besides crashes and sanitizer reports it
// checks what must hold for every input: the records rebuild the list text,
// numbers are ASCII digits, exactly one file lands inside the folder with no
// temporary file left there or in the temporary folder the workbook is built
// in; the text file's bytes are what a plain, unhurried writer makes of the
// records, and the workbook and the cards read back by the rules of their
// formats (fuzz/workbookcheck.h, fuzz/vcardcheck.h) as the friends the
// records hold. Where bit 6 of the first byte asks for it, the same file is
// saved once more where a file may not grow past part of its size (as on a
// full disk): that save must be reported as failed and leave the earlier file
// as it was.
//
// How an input becomes a page text: see fuzzinput.h. Bit 4 of the first byte
// saves the list as a workbook, bit 5 as cards, neither as the text file.

#include "extract/extractioncommand.h"
#include "extract/friendlistparser.h"
#include "extract/saveformat.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/pagefriends.h"
#include "fuzz/vcardcheck.h"
#include "fuzz/workbookcheck.h"
#include "tests/support/textextraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using fuzzing::check;
using fuzzing::fail;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// The folder the files are saved in, and the temporary folder (TMPDIR) the
// workbook is built in, both emptied after every input. Removed when the
// fuzzer ends.
struct Folders
{
    QString out;
    QString temp;
};

const Folders &folders()
{
    static QTemporaryDir dir;
    static const Folders made = [] {
        if (!dir.isValid() || !QDir(dir.path()).mkdir(u"out"_s)
            || !QDir(dir.path()).mkdir(u"tmp"_s))
            fail("no temporary folder");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(u"tmp"_s)));
        return Folders { dir.filePath(u"out"_s), dir.filePath(u"tmp"_s) };
    }();
    return made;
}

// While it lives, no file of this process grows past `limit` bytes, as on a
// disk that is full or a quota that is used up: a write past it fails (EFBIG;
// SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_handler);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit lowered = m_limit;
        lowered.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            fail("no file size limit");
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_handler, nullptr);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct sigaction m_handler = {};
    rlimit m_limit = {};
};

void clearFolder(const QString &folder)
{
    for (const QString &entry : entries(folder)) {
        const QString path = QDir(folder).filePath(entry);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    check(file.open(QIODevice::ReadOnly), "file does not open", path);
    return file.readAll();
}

// The file saved in `format`, read back by its format's rules.
void checkSaved(const QString &pageText, qqf::SaveFormat format, uint8_t failAt)
{
    const Folders &where = folders();
    clearFolder(where.out);
    const qqf::ExtractionResult result =
            qqf::test::RunExtractionOnText(pageText, where.out, format);
    const QStringList written = entries(where.out);
    check(entries(where.temp).isEmpty(), "left in the temporary folder",
          entries(where.temp).join(u'|'));
    switch (result.outcome) {
    case qqf::ExtractionOutcome::Saved:
        break;
    case qqf::ExtractionOutcome::NotSaved:
        // The folder is there and writable: any group name must be filed.
        fail("not saved", result.message);
    default:
        check(written.isEmpty(), "entries without a saved file", written.join(u'|'));
        return;
    }

    // Whatever the group is called, its file lands right inside the folder.
    check(written.size() == 1, "not exactly one entry in the folder", written.join(u'|'));
    const QString path = QDir(where.out).filePath(written.first());
    check(QFileInfo(result.filePath).canonicalFilePath() == QFileInfo(path).canonicalFilePath(),
          "file written elsewhere", result.filePath);
    check(QFileInfo(path).isFile(), "entry is no file", path);
    const QByteArray bytes = readFile(path);

    const qqf::FriendList list = qqf::ParseFriendList(pageText, {});
    check(list.groupName.has_value(), "saved without a group name");
    switch (format) {
    case qqf::SaveFormat::Xls:
        check(bytes == fuzzing::plainFileBytes(list), "file bytes differ from the plain writer",
              path);
        break;
    case qqf::SaveFormat::Xlsx: {
        const QString problem =
                fuzzing::workbookProblem(path, fuzzing::pageFriends(list), *list.groupName);
        check(problem.isEmpty(), "workbook:", problem);
        break;
    }
    case qqf::SaveFormat::Vcf: {
        const QString problem =
                fuzzing::vcardProblem(bytes, fuzzing::pageFriends(list), *list.groupName);
        check(problem.isEmpty(), "cards:", problem);
        break;
    }
    }

    // Once more where the file may not grow past part of its size: the save
    // fails, says so, and the earlier file stays as it was.
    if (failAt & 0x40 && !bytes.isEmpty()) {
        qqf::ExtractionResult again;
        {
            const FileSizeLimit full(rlim_t(bytes.size()) * (failAt & 0x3F) / 64);
            again = qqf::test::RunExtractionOnText(pageText, where.out, format);
        }
        check(again.outcome == qqf::ExtractionOutcome::NotSaved,
              "a save onto a full disk was not reported", again.message);
        check(entries(where.out) == written, "entries after a failed save",
              entries(where.out).join(u'|'));
        check(readFile(path) == bytes, "a failed save changed the earlier file", path);
        check(entries(where.temp).isEmpty(), "left in the temporary folder",
              entries(where.temp).join(u'|'));
    }
}

} // namespace

// Before the first input: the temporary folder, before anything asks for it.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folders();
    return 0;
}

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

    // The whole command, as the command-line tool runs it, in the formats
    // the first byte chooses.
    const uint8_t failAt = (data[0] & 0x40) | (data[size - 1] & 0x3F);
    if (data[0] & 0x10)
        checkSaved(pageText, qqf::SaveFormat::Xlsx, failAt);
    if (data[0] & 0x20)
        checkSaved(pageText, qqf::SaveFormat::Vcf, failAt);
    if (!(data[0] & 0x30))
        checkSaved(pageText, qqf::SaveFormat::Xls, failAt);
    clearFolder(folders().out);
    return 0;
}
