#include "xlsxcheck.h"

#include "extract/savechecks.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cstring>
#include <memory>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

// libxlsxwriter names the n-th worksheet's part "xl/worksheets/sheet<n>.xml".
constexpr QByteArrayView SheetPartHead = "xl/worksheets/sheet";
constexpr QByteArrayView SheetPartTail = ".xml";
// Members are read in blocks of this size, so a large worksheet needs no buffer of its own length.
constexpr qsizetype ReadBlock = 64 * 1024;

// minizip reads the workbook through the device: a file, or bytes in memory.
QIODevice *deviceOf(voidpf stream)
{
    return static_cast<QIODevice *>(stream);
}

// The stream minizip gets is the `opaque` pointer itself, the caller's device; the name is
// ignored. A mode without the read flag is refused.
voidpf ZCALLBACK openDevice(voidpf opaque, const void *, int mode)
{
    return mode & ZLIB_FILEFUNC_MODE_READ ? opaque : nullptr;
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buffer, uLong size)
{
    const qint64 got = deviceOf(stream)->read(static_cast<char *>(buffer), qint64(size));
    // QIODevice answers a failed read with -1, which would be a huge unsigned count; it becomes 0,
    // so minizip sees a short read.
    return got > 0 ? uLong(got) : 0;
}

uLong ZCALLBACK writeDevice(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return ZPOS64_T(deviceOf(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QIODevice *device = deviceOf(stream);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += device->size();
    // A damaged archive can name an offset outside the device. It is refused here, since a QFile
    // can be set past its end; the end itself is allowed, as minizip goes there to learn the size.
    return to >= 0 && to <= device->size() && device->seek(to) ? 0 : -1;
}

// The device belongs to the caller and stays open when the archive is closed.
int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;
}

// No error state is kept: a failure shows only in what the other callbacks return.
int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;
}

struct ZipCloser
{
    void operator()(unzFile zip) const { unzClose(zip); }
};

QString partProblem(const QByteArray &part, QStringView what, const QString &detail = {})
{
    const QString name = QString::fromUtf8(part);
    // Only the XML text has a place for the reader's detail.
    return what == texts::workbook::PartNotXml ? what.arg(name, detail) : what.arg(name);
}

// The number of the worksheet whose part this is (1 for the first); 0 for
// any other part.
qsizetype sheetNumber(const QByteArray &part)
{
    if (!part.startsWith(SheetPartHead) || !part.endsWith(SheetPartTail))
        return 0;
    // The head holds no dot, so head and tail can't overlap and the length is at least 0.
    // "sheet.xml" leaves no digits and fails the conversion.
    const QByteArray digits = part.sliced(
            SheetPartHead.size(), part.size() - SheetPartHead.size() - SheetPartTail.size());
    bool ok = false;
    const qsizetype number = digits.toLongLong(&ok);
    // Writing the number out again must give the same digits: "sheet12.xml" is 12, while
    // "sheet01.xml" and "sheet+1.xml" are 0.
    return ok && number > 0 && digits == QByteArray::number(number) ? number : 0;
}

// A worksheet's XML as libxlsxwriter writes it, taken in as it is inflated:
// its rows counted, its text checked to be UTF-8 of characters XML allows, its
// end to be the worksheet's closing tag. Its markup comes from the library
// and its cell texts are XML text by construction (WorkbookCellText), so a
// full parse would only repeat at the speed of an XML reader what a fault of
// the writing shows here too: a part cut short, a character XML can't hold.
class SheetScan
{
public:
    explicit SheetScan(std::atomic<qint64> &allRows) : m_allRows(allRows) { }

    void feed(QByteArrayView bytes)
    {
        m_work.resize(m_carry + bytes.size());
        std::memcpy(m_work.data() + m_carry, bytes.data(), size_t(bytes.size()));
        const qsizetype size = m_carry + bytes.size();
        // The last few bytes may begin a "<row" or a character that the next
        // block ends; they wait for it.
        const qsizetype done = scan(size > Lookahead ? size - Lookahead : 0, size);
        m_carry = size - done;
        std::memmove(m_work.data(), m_work.constData() + done, size_t(m_carry));
        keepTail(bytes);
    }

    // What is wrong with the part once it has all been fed; empty when nothing.
    QString finish()
    {
        if (m_problem.isEmpty() && scan(m_carry, m_carry) != m_carry && m_problem.isEmpty())
            m_problem = u"UTF-8"_s;
        if (!m_problem.isEmpty())
            return m_problem;
        QByteArrayView tail(m_tail);
        while (!tail.isEmpty()
               && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
            tail.chop(1);
        if (!tail.endsWith(EndTag))
            return u"</worksheet>"_s;
        return {};
    }

    qint64 rows() const { return m_rows; }

private:
    static constexpr qsizetype Lookahead = 5;
    static constexpr QByteArrayView EndTag = "</worksheet>";

    // Scans the work buffer from its start up to `until` (further where a
    // character or tag begun before it needs more bytes, up to `size`); gives
    // how far it got.
    qsizetype scan(qsizetype until, qsizetype size)
    {
        const uchar *const b = reinterpret_cast<const uchar *>(m_work.constData());
        qsizetype i = 0;
        while (i < until && m_problem.isEmpty()) {
            // Eight plain ASCII bytes at a time: no '<', no control byte.
            while (i + 8 <= until) {
                quint64 word;
                std::memcpy(&word, b + i, sizeof word);
                constexpr quint64 Ones = 0x0101010101010101ULL;
                constexpr quint64 Highs = 0x8080808080808080ULL;
                const quint64 lt = word ^ (Ones * '<');
                if (((word | ((word - Ones * 0x20) & ~word) | ((lt - Ones) & ~lt)) & Highs) != 0)
                    break;
                i += 8;
            }
            if (i >= until)
                break;
            const uchar c = b[i];
            if (c < 0x80) {
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    m_problem = u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0'));
                    break;
                }
                if (c == '<' && i + 5 <= size && std::memcmp(b + i + 1, "row", 3) == 0
                    && (b[i + 4] == ' ' || b[i + 4] == '>')) {
                    ++m_rows;
                    m_allRows.fetch_add(1, std::memory_order_relaxed);
                }
                ++i;
                continue;
            }
            const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            if (length == 0 || c > 0xF4) {
                m_problem = u"UTF-8"_s;
                break;
            }
            if (i + length > size)
                break;
            char32_t code = c & (0x7F >> length);
            for (qsizetype k = 1; k < length; ++k) {
                if ((b[i + k] & 0xC0) != 0x80) {
                    m_problem = u"UTF-8"_s;
                    return i;
                }
                code = (code << 6) | (b[i + k] & 0x3F);
            }
            const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)
                || code == 0xFFFE || code == 0xFFFF) {
                m_problem = u"U+%1"_s.arg(uint(code), 4, 16, QChar(u'0')).toUpper();
                break;
            }
            i += length;
        }
        return i;
    }

    // The last bytes of the part, where its closing tag stands.
    void keepTail(QByteArrayView bytes)
    {
        constexpr qsizetype Keep = 64;
        if (bytes.size() >= Keep) {
            m_tail = bytes.last(Keep).toByteArray();
            return;
        }
        m_tail += bytes;
        if (m_tail.size() > Keep)
            m_tail.remove(0, m_tail.size() - Keep);
    }

    std::atomic<qint64> &m_allRows;
    QByteArray m_work;
    QByteArray m_tail;
    qsizetype m_carry = 0;
    qint64 m_rows = 0;
    QString m_problem;
};

// Reads the current member to its end: a worksheet's bytes go to the sheet's
// scan, which counts its rows into `sheetRows` and `allRows`; any other XML
// part's (a few kilobytes each) to the XML reader.
QString checkMember(unzFile zip, const QByteArray &name, quint64 size, bool sheet,
                    qint64 &sheetRows, std::atomic<qint64> &allRows)
{
    const bool xml = !sheet && (name.endsWith(".xml") || name.endsWith(".rels"));
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return texts::workbook::CutShort.toString();
    QXmlStreamReader reader;
    SheetScan scan(allRows);
    bool ended = false;
    auto readTokens = [&] {
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::EndDocument)
                ended = true;
        }
    };
    QByteArray block(ReadBlock, Qt::Uninitialized);
    quint64 total = 0;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, block.data(), unsigned(block.size()))) > 0) {
        total += quint64(got);
        if (sheet)
            scan.feed(QByteArrayView(block.constData(), got));
        if (xml) {
            reader.addData(QByteArray::fromRawData(block.constData(), got));
            readTokens();
            if (reader.hasError()
                && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                break;
        }
    }
    // An empty or unfinished part ends in an error here.
    if (xml && !ended && !reader.hasError())
        readTokens();
    // The checksum is compared when the whole member has been read.
    const int closed = unzCloseCurrentFile(zip);
    if (xml && reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return partProblem(name, texts::workbook::PartNotXml, reader.errorString());
    if (got < 0 || total != size)
        return got == UNZ_CRCERROR ? partProblem(name, texts::workbook::PartBadChecksum)
                                   : texts::workbook::CutShort.toString();
    if (closed == UNZ_CRCERROR)
        return partProblem(name, texts::workbook::PartBadChecksum);
    if (closed != UNZ_OK)
        return texts::workbook::CutShort.toString();
    if (xml && !ended)
        return partProblem(name, texts::workbook::PartNotXml, reader.errorString());
    if (sheet) {
        if (const QString wrong = scan.finish(); !wrong.isEmpty())
            return partProblem(name, texts::workbook::PartNotXml, wrong);
        sheetRows = scan.rows();
    }
    return {};
}

} // namespace

bool WorkbookIsWhole(QIODevice &workbook, qint64 rows, QString *problem,
                     std::atomic<qint64> *rowsRead)
{
    // The braces make a list holding one number; parentheses would make a list of `rows` zeros.
    return WorkbookIsWhole(workbook, QList<qint64> { rows }, problem, rowsRead);
}

bool WorkbookIsWhole(QIODevice &workbook, const QList<qint64> &rows, QString *problem,
                     std::atomic<qint64> *rowsRead)
{
    auto fail = [problem](const QString &what) {
        if (problem)
            *problem = what;
        return false;
    };
    zlib_filefunc64_def io {};
    io.zopen64_file = openDevice;
    io.zread_file = readDevice;
    io.zwrite_file = writeDevice;
    io.ztell64_file = tellDevice;
    io.zseek64_file = seekDevice;
    io.zclose_file = closeDevice;
    io.zerror_file = deviceError;
    io.opaque = &workbook;
    const std::unique_ptr<void, ZipCloser> zip(unzOpen2_64("", &io));
    if (!zip)
        return fail(texts::workbook::NotZip.toString());

    // The rows found in each worksheet; -1 for one not found.
    QList<qint64> found(rows.size(), -1);
    std::atomic<qint64> ownCount { 0 };
    std::atomic<qint64> &allRows = rowsRead ? *rowsRead : ownCount;
    int status = unzGoToFirstFile(zip.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        unz_file_info64 info {};
        char name[512];
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0)
            != UNZ_OK)
            return fail(texts::workbook::NotZip.toString());
        const QByteArray part(name);
        const qsizetype sheet = sheetNumber(part);
        const bool expected = sheet > 0 && sheet <= found.size();
        qint64 sheetRows = 0;
        if (const QString wrong = checkMember(zip.get(), part, info.uncompressed_size, expected,
                                              sheetRows, allRows);
            !wrong.isEmpty())
            return fail(wrong);
        if (expected)
            found[sheet - 1] = sheetRows;
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail(texts::workbook::NotZip.toString());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (found[i] < 0)
            return fail(texts::workbook::NoSheet.toString());
        if (found[i] != rows[i]) {
            return fail(texts::workbook::RowCount.arg(QString::number(found[i]),
                                                      QString::number(rows[i])));
        }
    }
    return true;
}

} // namespace qqf
