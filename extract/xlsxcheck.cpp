#include "xlsxcheck.h"

#include <QFile>

#include <zlib.h>

#include <cstring>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr quint32 EndOfDirectory = 0x06054b50;
constexpr quint32 DirectoryEntry = 0x02014b50;
constexpr quint32 LocalHeader = 0x04034b50;
constexpr QByteArrayView SheetEntry = "xl/worksheets/sheet1.xml";
constexpr QByteArrayView RowStart = "<row ";
constexpr QByteArrayView SheetEnd = "</worksheet>";

quint32 read16(const uchar *at)
{
    return quint32(at[0]) | quint32(at[1]) << 8;
}

quint32 read32(const uchar *at)
{
    return read16(at) | read16(at + 2) << 16;
}

// Where the worksheet's compressed bytes are in the zip file, and how.
struct Member
{
    qint64 offset = -1;
    qint64 size = 0;
    qint64 unpackedSize = 0;
    quint32 method = 0;
};

Member findSheet(const uchar *data, qint64 size)
{
    Member member;
    if (size < 22)
        return member;
    // The end record is the last 22 bytes, or a little more with a comment.
    qint64 end = size - 22;
    const qint64 earliest = qMax<qint64>(0, size - 22 - 0xFFFF);
    while (end >= earliest && read32(data + end) != EndOfDirectory)
        --end;
    if (end < earliest)
        return member;
    const qint64 entries = read16(data + end + 10);
    qint64 at = read32(data + end + 16);
    for (qint64 i = 0; i < entries; ++i) {
        if (at + 46 > size || read32(data + at) != DirectoryEntry)
            return member;
        const qint64 nameSize = read16(data + at + 28);
        const qint64 next = at + 46 + nameSize + read16(data + at + 30) + read16(data + at + 32);
        if (next > size)
            return member;
        const QByteArrayView name(reinterpret_cast<const char *>(data + at + 46), nameSize);
        if (name == SheetEntry) {
            const qint64 local = read32(data + at + 42);
            if (local + 30 > size || read32(data + local) != LocalHeader)
                return member;
            member.method = read16(data + at + 10);
            member.size = read32(data + at + 20);
            member.unpackedSize = read32(data + at + 24);
            member.offset = local + 30 + read16(data + local + 26) + read16(data + local + 28);
            if (member.offset + member.size > size)
                member.offset = -1;
            return member;
        }
        at = next;
    }
    return member;
}

// Counts the rows of the worksheet's XML as it streams by and keeps its end.
class SheetScanner
{
public:
    void feed(const char *bytes, qsizetype size)
    {
        // A row start cut by a piece boundary is found with the bytes carried
        // over, fewer than a row start, so that none is counted twice.
        m_window.append(bytes, size);
        const QByteArrayView window(m_window);
        for (qsizetype at = 0; (at = window.indexOf(RowStart, at)) >= 0; at += RowStart.size())
            ++m_rows;
        m_window = m_window.right(RowStart.size() - 1);
        m_tail.append(bytes, size);
        m_tail = m_tail.right(SheetEnd.size() + 16);
    }
    qint64 rows() const { return m_rows; }
    bool endsWhole() const { return m_tail.trimmed().endsWith(SheetEnd); }

private:
    QByteArray m_window;
    QByteArray m_tail;
    qint64 m_rows = 0;
};

} // namespace

bool WorkbookIsWhole(const QString &path, qint64 rows, QString *problem)
{
    auto fail = [problem](const QString &what) {
        if (problem)
            *problem = what;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 size = file.size();
    const uchar *data = size > 0 ? file.map(0, size) : nullptr;
    QByteArray read;
    if (!data && size > 0) {
        read = file.readAll();
        if (read.size() != size)
            return fail(file.errorString());
        data = reinterpret_cast<const uchar *>(read.constData());
    }
    const Member sheet = findSheet(data, size);
    if (sheet.offset < 0 || sheet.method != Z_DEFLATED)
        return fail(u"工作簿不完整：没有找到工作表。"_s);

    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return fail(u"zlib"_s);
    stream.next_in = const_cast<Bytef *>(data + sheet.offset);
    stream.avail_in = uInt(sheet.size);
    SheetScanner scanner;
    char out[64 * 1024];
    int status = Z_OK;
    qint64 unpacked = 0;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(out);
        stream.avail_out = sizeof out;
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof out - stream.avail_out);
        unpacked += produced;
        scanner.feed(out, produced);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || unpacked != sheet.unpackedSize || !scanner.endsWhole())
        return fail(u"工作簿不完整：工作表在中途断了。"_s);
    if (scanner.rows() != rows) {
        return fail(u"工作簿不完整：工作表有 "_s % QString::number(scanner.rows()) % u" 行，应有 "_s
                    % QString::number(rows) % u" 行。"_s);
    }
    return true;
}

} // namespace qqf
