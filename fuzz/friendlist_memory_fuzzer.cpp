// Step two at speed: the same decoding, parser, file name and file passes as
// friendlist_fuzzer, with the file's bytes going into memory instead of a
// folder, so that no input waits for the disk. Checks, for every input: the
// records rebuild the list text and numbers are ASCII digits; the file name
// made of the group name stays inside its folder and holds nothing that a
// file name can't hold; the bytes are what a plain, unhurried writer makes of
// the records; and a device that refuses a write part of the way through is
// reported as a failure, never as a file written.
//
// How an input becomes a page text: see fuzzinput.h, but for one thing: the
// text is never repeated to a great length; instead, when bit 2 of the first
// byte is set, the passes cut it into pieces and blocks of a few code units
// and bytes (sizes from the last two bytes), so that every input reaches the
// seams that only long texts reach at the program's sizes. What only a file system
// shows (the temporary file, the rename, what lands in the folder) stays with
// friendlist_fuzzer.

#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/safefilename.h"
#include "extract/saveformat.h"
#include "extract/texts.h"
#include "fuzz/fuzzinput.h"
#include "tests/support/faildevice.h"
#include "tests/support/fakeeventpump.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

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

} // namespace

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
        check(qqf::WriteFriendListTo(list, buffer, qqf::systemAnsiCodec(), events, chunks),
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
        check(!qqf::WriteFriendListTo(list, full, qqf::systemAnsiCodec(), events, chunks),
              "a refused write was not reported");
    }
    return 0;
}
