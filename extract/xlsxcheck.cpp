/*
 * Reads a written workbook back and tells whether it is complete. WorkbookIsWhole opens the
 * archive with minizip, whose file callbacks work on the caller's QIODevice, and walks its
 * members; checkMember reads each one to its end, parses the XML parts and counts the rows of the
 * expected worksheets. Only after the last member are those counts compared with the expected
 * ones. The first problem ends the check and is handed back as text. The device must be open for
 * reading and able to seek, and its position is moved.
 */
#include "xlsxcheck.h"

#include "extract/savechecks.h"

#include <QIODevice>
#include <QXmlStreamReader>

#include <unzip.h>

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
    return texts::workbook::PartHead % QString::fromUtf8(part) % what % detail;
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

// Reads the current member to its end: its bytes go to the XML reader when it
// is an XML part, and when it is a worksheet its rows are counted into
// `sheetRows` and `allRows`.
QString checkMember(unzFile zip, const QByteArray &name, quint64 size, bool sheet,
                    qint64 &sheetRows, std::atomic<qint64> &allRows)
{
    const bool xml = name.endsWith(".xml") || name.endsWith(".rels");
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return texts::workbook::CutShort.toString();
    QXmlStreamReader reader;
    bool ended = false;
    // Takes the tokens that the data so far allows. Running out of data raises
    // PrematureEndOfDocumentError, from which the reader goes on after the next addData, so that
    // error is no fault while blocks still come.
    auto readTokens = [&] {
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && sheet && reader.name() == u"row") {
                ++sheetRows;
                // Relaxed is enough: the counter orders no other data, and a thread watching it
                // needs only the number.
                allRows.fetch_add(1, std::memory_order_relaxed);
            } else if (token == QXmlStreamReader::EndDocument)
                ended = true;
        }
    };
    QByteArray block(ReadBlock, Qt::Uninitialized);
    quint64 total = 0;
    int got = 0;
    while ((got = unzReadCurrentFile(zip, block.data(), unsigned(block.size()))) > 0) {
        total += quint64(got);
        if (xml) {
            // fromRawData copies nothing, so the tokens are read before the next round overwrites
            // the block.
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
    // Tested before the size: the loop stops early on bad XML, so `total` may be short, and the
    // member would be reported as cut short instead.
    if (xml && reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return partProblem(name, texts::workbook::PartNotXml, reader.errorString());
    if (got < 0 || total != size)
        return got == UNZ_CRCERROR ? partProblem(name, texts::workbook::PartBadChecksum)
                                   : texts::workbook::CutShort.toString();
    if (closed == UNZ_CRCERROR)
        return partProblem(name, texts::workbook::PartBadChecksum);
    if (closed != UNZ_OK)
        return texts::workbook::CutShort.toString();
    // Size and checksum can match and the XML still stop before its root element is closed.
    if (xml && !ended)
        return partProblem(name, texts::workbook::PartNotXml, reader.errorString());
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
    // Used when the caller wants no count, so that checkMember needs no test for null. The
    // caller's counter is added to, not reset.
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
        // With two numbers in `rows`, "sheet3.xml" is still read and parsed, but its rows are not
        // counted.
        const bool expected = sheet > 0 && sheet <= found.size();
        qint64 sheetRows = 0;
        if (const QString wrong = checkMember(zip.get(), part, info.uncompressed_size, expected,
                                              sheetRows, allRows);
            !wrong.isEmpty())
            return fail(wrong);
        if (expected)
            found[sheet - 1] = sheetRows;
    }
    // The loop also stops when the directory can't be read further; only this status means that
    // the last member was reached.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail(texts::workbook::NotZip.toString());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A worksheet without rows has 0 here and passes when 0 is expected; -1 means its part
        // never turned up. A heading row is a row element too, so the expected number must include
        // it.
        if (found[i] < 0)
            return fail(texts::workbook::NoSheet.toString());
        if (found[i] != rows[i]) {
            return fail(texts::workbook::RowsHead % QString::number(found[i])
                        % texts::workbook::RowsMiddle % QString::number(rows[i])
                        % texts::workbook::RowsTail);
        }
    }
    return true;
}

} // namespace qqf
