// Feeds arbitrary page texts through step two as the command-line tool runs
// it: decoding, the parser, the file name and the file passes into a
// temporary folder. Besides crashes and sanitizer reports it checks what must
// hold for every input: the records rebuild the list text, numbers are ASCII
// digits, exactly one file lands inside the folder with no temporary file
// left, and its bytes are what a plain, unhurried writer makes of the records.
//
// The first byte chooses how the rest is read: bit 0 as raw UTF-16LE code
// units (lone surrogates included) instead of the tool's own decoding; bit 1
// puts a list header with a group name in front, so that most inputs reach
// the file passes; bits 2 and 3 together repeat the text to just more than
// 64 Ki code units, so that the file passes cut it into pieces at varying
// places (a quarter of the inputs: the long ones are slow).

#include "ansicodec.h"
#include "extractioncommand.h"
#include "friendlistparser.h"
#include "friendsfolder.h"
#include "headlessextraction.h"
#include "pagetextfile.h"
#include "textbox.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "friendlist_fuzzer: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void check(bool condition, const char *what, const QString &detail = {})
{
    if (!condition)
        fail(what, detail);
}

// The friend-list file written the simple way: the whole file text at once,
// cut at every CR (an LF right after it belongs to the line end), each line
// trimmed of spaces and ended by CR LF.
QByteArray plainFileBytes(const qqf::FriendList &list)
{
    QString fileText;
    for (size_t i = 0; i < list.records.size(); ++i) {
        if (i > 0)
            fileText += qqf::texts::MailSuffix.toString() + u"\r\n"_s;
        fileText += list.records[i].recordText();
    }
    const QByteArray bytes = qqf::systemAnsiCodec().encode(fileText);

    QByteArray out;
    QByteArray line;
    auto endLine = [&] {
        qsizetype begin = 0;
        qsizetype end = line.size();
        while (begin < end && line[begin] == ' ')
            ++begin;
        while (end > begin && line[end - 1] == ' ')
            --end;
        out += line.mid(begin, end - begin) + "\r\n";
        line.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            endLine();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.isEmpty())
        endLine();
    return out;
}

void checkRecords(const qqf::FriendList &list)
{
    // The pieces with the mail suffix between them are the list text again.
    QString rebuilt;
    for (size_t i = 0; i < list.records.size(); ++i) {
        if (i > 0)
            rebuilt += qqf::texts::MailSuffix;
        const qqf::FriendRecord &record = list.records[i];
        for (QChar c : record.number)
            check(c >= u'0' && c <= u'9', "number holds a non-digit", record.number.toString());
        rebuilt += record.nickname;
        // A TAB that ended the nickname (a table's cell boundary) is the one
        // character that may stand between nickname and number.
        if (record.nickname.data() + record.nickname.size() != record.number.data()) {
            check(record.number.data() == record.nickname.data() + record.nickname.size() + 1
                          && record.nickname.data()[record.nickname.size()] == u'\t',
                  "nickname and number apart", record.nickname.toString());
            rebuilt += u'\t';
        }
        rebuilt += record.number;
    }
    check(rebuilt == list.listText, "records do not rebuild the list text");
}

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
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QString pageText;
    if (mode & 1) {
        pageText = QString(reinterpret_cast<const QChar *>(bytes.data()), bytes.size() / 2);
    } else {
        const std::optional<QString> decoded = qqf::DecodePageText(bytes);
        if (!decoded)
            return 0;
        pageText = *decoded;
    }
    if ((mode & 12) == 12 && !pageText.isEmpty()) {
        const QString unit = pageText;
        while (pageText.size() < 66000)
            pageText += unit;
    }
    if (mode & 2)
        pageText.prepend(u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓"_s);

    // The parser on its own, with fresh boxes as at a program's first run.
    {
        qqf::PlainTextBox heading(u"Text6"_s);
        qqf::PlainTextBox name;
        const qqf::FriendList list = qqf::ParseFriendList(pageText, heading, name);
        checkRecords(list);
        check(list.groupNameCut == qqf::CutGroupName(pageText).has_value(),
              "group name cut disagrees");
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
        qqf::PlainTextBox heading;
        qqf::PlainTextBox name;
        const QByteArray expected = plainFileBytes(qqf::ParseFriendList(pageText, heading, name));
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
