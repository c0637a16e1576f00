#include "xlsxfile.h"

#include "extract/texts.h"
#include "extract/wholefile.h"
#include "extract/writeprogress.h"
#include "extract/xlsxcheck.h"
#include "platform/libraryfilename.h"

#include <QDir>

#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <future>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr double MaxColumnWidth = 255; // Excel's widest column
constexpr qsizetype MaxSheetNameUnits = 31;

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E)
            || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF)
            || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
            || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
            || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
            || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF)
            || (c >= 0x20000 && c <= 0x3FFFD);
}

// Text as libxlsxwriter takes it: UTF-8, at most as long as a cell holds, a
// surrogate pair never cut in two.
QByteArray cellText(QStringView text)
{
    if (text.size() > MaxCellUnits) {
        qsizetype end = MaxCellUnits;
        if (text[end - 1].isHighSurrogate())
            --end;
        text = text.first(end);
    }
    return text.toUtf8();
}

struct Workbook
{
    explicit Workbook(lxw_workbook *opened) : book(opened) { }
    ~Workbook()
    {
        // A workbook that was not closed is freed without writing anything.
        if (book)
            lxw_workbook_free(book);
    }
    lxw_error close()
    {
        const lxw_error error = workbook_close(book);
        book = nullptr;
        return error;
    }
    lxw_workbook *book;
};

QString describe(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

class WorkbookJob
{
public:
    WorkbookJob(const std::vector<Friend> &friends, QString title, QString sheetName,
                QByteArray path, QByteArray tmpdir)
        : m_friends(friends), m_title(std::move(title)), m_sheetName(std::move(sheetName)),
          m_path(std::move(path)), m_tmpdir(std::move(tmpdir))
    {
    }

    // Runs on a thread of its own; gives what went wrong, or nothing.
    QString run()
    {
        lxw_workbook_options options {};
        // Rows go to a temporary file as they are written, so memory stays
        // flat however long the list. libxlsxwriter's temporary files go to
        // the user's temporary folder: one a killed run could not remove is
        // left there, not among the friend lists (and Windows' own default,
        // the root of the drive, is not writable for most users).
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        Workbook workbook(workbook_new_opt(m_path.constData(), &options));
        if (!workbook.book)
            return u"libxlsxwriter: "_s % describe(LXW_ERROR_MEMORY_MALLOC_FAILED);

        // The group as the workbook's title. SOURCE_DATE_EPOCH, where set,
        // fixes the creation time, so that the same list gives the same bytes.
        QByteArray title = m_title.toUtf8();
        lxw_doc_properties properties {};
        properties.title = title.data();
        bool fixedTime = false;
        const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&fixedTime);
        if (fixedTime && epoch > 0)
            properties.created = time_t(epoch);
        if (const lxw_error error = workbook_set_properties(workbook.book, &properties))
            return describe(error);

        const QByteArray sheetName = m_sheetName.toUtf8();
        if (const lxw_error error =
                    workbook_validate_sheet_name(workbook.book, sheetName.constData()))
            return describe(error);
        lxw_worksheet *sheet = workbook_add_worksheet(workbook.book, sheetName.constData());
        if (!sheet)
            return describe(LXW_ERROR_CREATING_TMPFILE);

        // Every cell text, even where the user later types a number into one.
        lxw_format *text = workbook_add_format(workbook.book);
        lxw_format *header = workbook_add_format(workbook.book);
        if (!text || !header)
            return describe(LXW_ERROR_MEMORY_MALLOC_FAILED);
        format_set_num_format(text, "@");
        format_set_num_format(header, "@");
        format_set_bold(header);

        static const QString Headers[] = { u"昵称"_s, u"QQ号码"_s, u"邮箱"_s };
        int widths[3];
        for (int column = 0; column < 3; ++column)
            widths[column] = DisplayWidth(Headers[column]);
        for (const Friend &entry : m_friends) {
            widths[0] = std::max(
                    widths[0],
                    DisplayWidth(entry.nickname.first(qMin(entry.nickname.size(), MaxCellUnits))));
            widths[1] = std::max(widths[1], int(entry.number.size()));
            widths[2] = std::max(widths[2],
                                 int(entry.number.size() + texts::extract::MailSuffix.size()));
        }
        for (int column = 0; column < 3; ++column) {
            // A little room for the filter's button beside the text.
            const double width = std::min(MaxColumnWidth, widths[column] + 4.0);
            if (const lxw_error error = worksheet_set_column(sheet, lxw_col_t(column),
                                                             lxw_col_t(column), width, text))
                return describe(error);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        const lxw_row_t lastRow = lxw_row_t(m_friends.size());
        if (const lxw_error error = worksheet_autofilter(sheet, 0, 0, lastRow, 2))
            return describe(error);

        for (int column = 0; column < 3; ++column) {
            if (const lxw_error error = worksheet_write_string(
                        sheet, 0, lxw_col_t(column), Headers[column].toUtf8().constData(), header))
                return describe(error);
        }
        lxw_row_t row = 1;
        for (const Friend &entry : m_friends) {
            const QByteArray cells[3] = { cellText(entry.nickname), cellText(entry.number),
                                          cellText(FriendAddress(entry)) };
            for (int column = 0; column < 3; ++column) {
                // An empty nickname leaves its cell empty: a sheet holds no
                // empty strings.
                if (cells[column].isEmpty())
                    continue;
                if (const lxw_error error = worksheet_write_string(sheet, row, lxw_col_t(column),
                                                                   cells[column].constData(), text))
                    return describe(error);
            }
            ++row;
            m_rowsWritten.store(row - 1, std::memory_order_relaxed);
        }

        if (const lxw_error error = workbook.close())
            return describe(error);
        return {};
    }

    qint64 rowsWritten() const { return m_rowsWritten.load(std::memory_order_relaxed); }

private:
    const std::vector<Friend> &m_friends;
    QString m_title;
    QString m_sheetName;
    QByteArray m_path;
    QByteArray m_tmpdir;
    std::atomic<qint64> m_rowsWritten { 0 };
};

} // namespace

QString SheetNameFor(QStringView groupName)
{
    QString name;
    for (qsizetype i = 0; i < groupName.size() && name.size() < MaxSheetNameUnits; ++i) {
        const QChar c = groupName[i];
        if (c.isHighSurrogate() && i + 1 < groupName.size() && groupName[i + 1].isLowSurrogate()) {
            if (name.size() + 2 > MaxSheetNameUnits)
                break;
            name += groupName.sliced(i, 2);
            ++i;
            continue;
        }
        const bool forbidden = c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate()
                || QStringView(u"[]:*?/\\").contains(c);
        name += forbidden ? u'_' : c;
    }
    if (name.isEmpty())
        return u"QQ好友"_s;
    if (name.front() == u'\'')
        name.front() = u'_';
    if (name.back() == u'\'')
        name.back() = u'_';
    if (name.compare(u"History", Qt::CaseInsensitive) == 0)
        name += u'_';
    return name;
}

int DisplayWidth(QStringView text)
{
    qint64 width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        width += isWide(c) ? 2 : 1;
    }
    return int(qMin<qint64>(width, 1 << 20));
}

WriteResult WriteXlsxFile(const std::vector<Friend> &friends, QStringView groupName,
                          const QString &filePath, WriteProgress &progress)
{
    if (qsizetype(friends.size()) > MaxWorkbookFriends) {
        return { false,
                 u"这个分组有 "_s % QString::number(friends.size())
                         % u" 位好友，超过了 Excel 工作表的上限（"_s
                         % QString::number(MaxWorkbookFriends)
                         % u" 行）。请改用“文本表格 (.xls)”或“vCard 联系人 (.vcf)”格式保存。"_s };
    }

    TemporaryFileBeside temporary(filePath);
    if (!temporary.isValid())
        return temporary.failure();

    WorkbookJob job(friends, groupName.toString(), SheetNameFor(groupName),
                    LibraryFileName(temporary.path()), LibraryFileName(QDir::tempPath()));
    // The workbook is built on a thread of its own, so that the window goes on
    // handling its events and shows the progress, also while the finished
    // sheet is compressed; the rows come to nine tenths of the work.
    std::future<QString> done = std::async(std::launch::async, [&job] { return job.run(); });
    const qint64 total = qint64(friends.size()) + qint64(friends.size()) / 9 + 1;
    while (done.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
        progress.report(job.rowsWritten(), total);
    const QString failure = done.get();
    if (!failure.isEmpty())
        return temporary.writeFailed(failure);
    // A write that failed in libxlsxwriter's temporary files shows only here.
    QString problem;
    if (!WorkbookIsWhole(temporary.path(), qint64(friends.size()) + 1, &problem))
        return temporary.writeFailed(problem);
    progress.report(total, total);
    return temporary.commit();
}

} // namespace qqf
