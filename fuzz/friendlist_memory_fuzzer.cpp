// Step two at speed: the same decoding, parser, file name and writers as
// friendlist_fuzzer, with the files going into memory or a folder in RAM
// instead of onto a disk, so that no input waits for one. Checks, for every
// input: the records rebuild the list text and numbers are ASCII digits; the
// file name made of the group name stays inside its folder and holds nothing
// that a file name can't hold; the text file's bytes are what a plain,
// unhurried writer makes of the records; the workbook and the cards, where the
// first byte asks for them, read back by the rules of their formats
// (fuzz/workbookcheck.h, fuzz/vcardcheck.h) as the friends the records hold,
// and the workbook writer leaves nothing in the temporary folder; and a device
// that refuses a write part of the way through is reported as a failure by
// every writer, never as a file written.
//
// How an input becomes a page text: see fuzzinput.h, but for one thing: the
// text is never repeated to a great length; instead, when bit 2 of the first
// byte is set, the text file's passes cut it into pieces and blocks of a few
// code units and bytes (sizes from the last two bytes), so that every input
// reaches the seams that only long texts reach at the program's sizes. Bit 4
// writes the workbook as well (bits 6 and 7: onto the failing device too), bit
// 5 the cards. What only a file system shows
// (the temporary file, the rename, what lands in the folder) stays with
// friendlist_fuzzer.
//
// Built with QQFRIENDS_FUZZ_TEXT_ONLY, this is friendlist_text_fuzzer, which
// makes no workbook at all (building, zipping and reading one back takes
// nine tenths of an input's time): where bit 4 asks for the workbook it checks
// the texts the writer would hand to one instead, every cell's text and the
// sheet's name in the sheet and in a formula, by the same rules, at thousands
// of inputs a second.

#include "extract/friendcontacts.h"
#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/safefilename.h"
#include "extract/saveformat.h"
#include "extract/texts.h"
#include "extract/vcardfile.h"
#include "extract/workbooktext.h"
#include "extract/writeprogress.h"
#include "extract/xlsxfile.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/pagefriends.h"
#include "fuzz/vcardcheck.h"
#include "fuzz/workbookcheck.h"
#include "tests/support/faildevice.h"
#include "tests/support/fakeeventpump.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

using fuzzing::check;

bool isForbiddenInFileName(QChar c)
{
    return c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c);
}

void checkFileName(const QString &groupName)
{
    const QString name = qqf::SafeFileName(groupName);
    for (QChar c : name)
        check(!isForbiddenInFileName(c), "file name holds a forbidden character", name);
    check(name.size() <= 201, "file name too long", QString::number(name.size()));
    check(name.toUtf8().size() <= 201, "file name too long in UTF-8", QString::number(name.size()));

    // An ordinary name is kept as it is.
    bool ordinary = groupName.size() <= 50 && !groupName.contains(u'.');
    // Controls and invisible format characters may be replaced too.
    for (QChar c : groupName) {
        const QChar::Category category = c.category();
        ordinary = ordinary && !isForbiddenInFileName(c) && !c.isSurrogate()
                && category != QChar::Other_Control && category != QChar::Other_Format
                && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
    }
    const QStringView stem = QStringView(groupName).first(qMin<qsizetype>(3, groupName.size()));
    for (QStringView device : { u"CON", u"PRN", u"AUX", u"NUL", u"COM", u"LPT" })
        ordinary = ordinary && stem.compare(device, Qt::CaseInsensitive) != 0;
    if (ordinary)
        check(name == groupName, "ordinary group name changed", groupName + u" -> "_s + name);

    // The file lands right inside its folder, named after the group.
    static const QString folder = QDir::cleanPath(QDir::tempPath() + u"/qqfriends-fuzz"_s);
    const QString path = qqf::GroupFileIn(folder, groupName, qqf::SaveFormat::Xls).path;
    const QFileInfo info(path);
    check(QDir::cleanPath(info.absolutePath()) == folder, "file outside its folder", path);
    const QString fileName = name + qqf::texts::extract::FriendListExtension;
    check(info.fileName() == fileName, "file named otherwise", path);
}

// Where the workbooks go, and the temporary folder (TMPDIR) the workbook
// writer builds them in: in RAM (/dev/shm) where the system has it, so that
// no input waits for a disk. Removed when the fuzzer ends.
struct Folders
{
    QString out;
    QString temp;
};

const Folders &folders()
{
    static const QString ram = u"/dev/shm"_s;
    static QTemporaryDir dir(
            (QFileInfo(ram).isDir() && QFileInfo(ram).isWritable() ? ram : QDir::tempPath())
            + u"/qqfriends-fuzz-XXXXXX"_s);
    static const Folders made = [] {
        fuzzing::check(dir.isValid() && QDir(dir.path()).mkdir(u"tmp"_s),
                       "no folder for the workbooks");
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(u"tmp"_s)));
        return Folders { dir.path(), dir.filePath(u"tmp"_s) };
    }();
    return made;
}

#ifndef QQFRIENDS_FUZZ_TEXT_ONLY
void checkTemporaryFolderEmpty()
{
    const QStringList left = QDir(folders().temp)
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                | QDir::NoDotAndDotDot);
    check(left.isEmpty(), "left in the temporary folder", left.join(u'|'));
}

// The workbook written as the program writes it, read back by Excel's rules;
// then, where `failing` asks for it, onto a device that fills up at `failAt`
// 256ths of its size. That second workbook is built and read back in full
// before it is copied onto the device, as long again as the first, and what
// it checks, that the refused copy is reported and leaves nothing behind,
// depends on where the device fails, not on the rows: a quarter of the
// inputs with a workbook take it, not half.
void checkWorkbook(const std::vector<qqf::Friend> &friends,
                   const std::vector<fuzzing::PageFriend> &expected, const QString &groupName,
                   bool failing, uint8_t failAt)
{
    const QString path = folders().out + u"/list.xlsx"_s;
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "workbook file",
              file.errorString());
        qqf::test::FakeEventPump events;
        qqf::WriteProgress progress(events);
        QString reason;
        check(qqf::WriteXlsxTo(friends, groupName, file, progress, reason),
              "writing the workbook failed", reason);
        check(file.flush(), "workbook file", file.errorString());
    }
    checkTemporaryFolderEmpty();
    const QString problem = fuzzing::workbookProblem(path, expected, groupName);
    check(problem.isEmpty(), "workbook:", problem);
    if (!failing)
        return;

    const qint64 size = QFileInfo(path).size();
    qqf::test::FailDevice full(size * failAt / 256);
    qqf::test::FakeEventPump events;
    qqf::WriteProgress progress(events);
    QString reason;
    check(!qqf::WriteXlsxTo(friends, groupName, full, progress, reason),
          "a refused write of the workbook was not reported");
    checkTemporaryFolderEmpty();
}

#else
// The texts the workbook writer hands to libxlsxwriter, checked by the rules
// the read-back applies to the cells and the sheet's name.
void checkWorkbookTexts(const std::vector<qqf::Friend> &friends,
                        const std::vector<fuzzing::PageFriend> &expected, const QString &groupName)
{
    check(friends.size() == expected.size(), "friends for the workbook",
          QString::number(friends.size()) + u" != "_s + QString::number(expected.size()));
    for (size_t i = 0; i < friends.size(); ++i) {
        const QString address = expected[i].number + qqf::texts::extract::MailSuffix;
        for (const auto &[cell, written, text] :
             { std::tuple(u"name", qqf::WorkbookCellText(friends[i].nickname),
                          QStringView(expected[i].name)),
               std::tuple(u"number", qqf::WorkbookCellText(friends[i].number),
                          QStringView(expected[i].number)),
               std::tuple(u"address", qqf::WorkbookCellText(qqf::FriendAddress(friends[i])),
                          QStringView(address)) }) {
            const QString problem = fuzzing::cellTextProblem(cell, written, text);
            check(problem.isEmpty(), "workbook:", problem);
        }
    }
    const QString sheetName = qqf::SheetNameFor(groupName);
    const QString problem =
            fuzzing::groupSheetProblem(sheetName, qqf::FormulaSheetName(sheetName), groupName);
    check(problem.isEmpty(), "workbook:", problem);
}

#endif

// The cards written into memory, read back by the rules of vCard; then onto
// a device that fills up at `failAt` 256ths of their size.
void checkCards(const std::vector<qqf::Friend> &friends,
                const std::vector<fuzzing::PageFriend> &expected, const QString &groupName,
                uint8_t failAt)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qqf::test::FakeEventPump events;
        qqf::WriteProgress progress(events);
        check(qqf::WriteVCardsTo(friends, groupName, buffer, progress),
              "writing the cards into memory failed");
    }
    const QString problem = fuzzing::vcardProblem(bytes, expected, groupName);
    check(problem.isEmpty(), "cards:", problem);

    if (!bytes.isEmpty()) {
        qqf::test::FailDevice full(bytes.size() * failAt / 256);
        qqf::test::FakeEventPump events;
        qqf::WriteProgress progress(events);
        check(!qqf::WriteVCardsTo(friends, groupName, full, progress),
              "a refused write of the cards was not reported");
    }
}

} // namespace

// Before the first input: the temporary folder in RAM, before anything asks
// for it.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QString> input = fuzzing::pageTextFromInput(data, size, false);
    if (!input)
        return 0;
    const QString &pageText = *input;

    // Fresh boxes, as at a program's first run.
    const qqf::FriendList list = qqf::ParseFriendList(pageText, u"Text6");
    fuzzing::checkRecords(list);
    const std::optional<QString> groupName = qqf::CutGroupName(pageText);
    check(list.groupName.has_value() == groupName.has_value(), "group name cut disagrees");
    if (!list.groupName)
        return 0;
    check(*list.groupName == *groupName, "group name disagrees");
    checkFileName(*list.groupName);

    qqf::WriteChunks chunks;
    if (data[0] & 4) {
        chunks.textPiece = 1 + data[size - 1] % 64;
        chunks.writeBlock = 1 + (size >= 2 ? data[size - 2] % 128 : 0);
    }

    const QByteArray expected = fuzzing::plainFileBytes(list);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        qqf::test::FakeEventPump events;
        check(qqf::WriteFriendListTo(list, buffer, qqf::SystemAnsiCodec(), events, chunks),
              "writing into memory failed");
        check(expected.isEmpty() || events.calls > 0, "the window never got its events");
    }
    check(bytes == expected, "bytes differ from the plain writer",
          QString::number(bytes.size()) + u" != "_s + QString::number(expected.size()));

    // The same list onto a device that fills up somewhere along the way.
    if (!expected.isEmpty()) {
        const qint64 limit = qint64(size_t(data[size - 1]) * size_t(expected.size()) / 256);
        qqf::test::FailDevice full(limit);
        qqf::test::FakeEventPump events;
        check(!qqf::WriteFriendListTo(list, full, qqf::SystemAnsiCodec(), events, chunks),
              "a refused write was not reported");
    }

    // The friends as the command hands them to the workbook and the cards,
    // checked against the friends worked out from the records alone.
    if (data[0] & 0x30) {
        const std::vector<qqf::Friend> friends = qqf::FriendsOf(list);
        const std::vector<fuzzing::PageFriend> onPage = fuzzing::pageFriends(list);
#ifdef QQFRIENDS_FUZZ_TEXT_ONLY
        if (data[0] & 0x10)
            checkWorkbookTexts(friends, onPage, *list.groupName);
#else
        if (data[0] & 0x10)
            checkWorkbook(friends, onPage, *list.groupName, (data[0] & 0xC0) == 0xC0,
                          data[size - 1]);
#endif
        if (data[0] & 0x20)
            checkCards(friends, onPage, *list.groupName, data[size - 1]);
    }
    return 0;
}
