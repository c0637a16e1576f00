#include "xlsxfile.h"

#include "extract/savechecks.h"
#include "extract/texts.h"
#include "extract/writeprogress.h"
#include "extract/xlsxcheck.h"
#include "platform/libraryfilename.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr double MaxColumnWidth = 255; // Excel's widest column
constexpr qint64 CopyBlock = 1024 * 1024;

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

// One worksheet of a workbook: a group's friends under the sheet's name.
struct Sheet
{
    const std::vector<Friend> *friends;
    QString name;
};

// libxlsxwriter quotes a sheet's name in the filter's range only where it
// holds other than ASCII letters, digits, "_" and "."; the worksheet gets the
// name as FormulaSheetName gives it instead.
bool quoteSheetName(lxw_worksheet *sheet, const QString &name)
{
    char *copy = lxw_strdup(FormulaSheetName(name).toUtf8().constData());
    if (!copy)
        return false;
    // The worksheet's own copy, made by the library with malloc and freed by
    // it with free.
    std::free(sheet->quoted_name);
    sheet->quoted_name = copy;
    return true;
}

class WorkbookJob
{
public:
    WorkbookJob(QList<Sheet> sheets, QString title, QString path, QString tmpdir)
        : m_sheets(std::move(sheets)), m_title(std::move(title)), m_path(std::move(path)),
          m_tmpdir(std::move(tmpdir))
    {
    }

    // Runs on a thread of its own; gives what went wrong, or nothing.
    QString run()
    {
        if (const QString failure = build(); !failure.isEmpty())
            return failure;
        // A write that failed in libxlsxwriter's temporary files shows only here.
        QFile written(m_path);
        if (!written.open(QIODevice::ReadOnly))
            return written.errorString();
        QList<qint64> rows;
        for (const Sheet &sheet : m_sheets)
            rows.append(qint64(sheet.friends->size()) + 1);
        QString problem;
        if (!WorkbookIsWhole(written, rows, &problem, &m_rowsChecked))
            return problem;
        return {};
    }

    // Whether what failed was the writing of the zip.
    bool zipFailed() const { return m_zipFailed; }

    // The rows written and then read back so far.
    qint64 rowsDone() const
    {
        return m_rowsWritten.load(std::memory_order_relaxed)
                + m_rowsChecked.load(std::memory_order_relaxed);
    }

private:
    QString build()
    {
        const QByteArray path = LibraryFileName(m_path);
        QByteArray tmpdir = LibraryFileName(m_tmpdir);
        lxw_workbook_options options {};
        // Rows go to a temporary file as they are written, so memory stays
        // flat however long the list.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir.data();
        Workbook workbook(workbook_new_opt(path.constData(), &options));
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

        // Every cell text, even where the user later types a number into one.
        lxw_format *text = workbook_add_format(workbook.book);
        lxw_format *header = workbook_add_format(workbook.book);
        if (!text || !header)
            return describe(LXW_ERROR_MEMORY_MALLOC_FAILED);
        format_set_num_format(text, "@");
        format_set_num_format(header, "@");
        format_set_bold(header);

        for (const Sheet &sheet : m_sheets) {
            if (const QString failure = addSheet(workbook.book, sheet, text, header);
                !failure.isEmpty())
                return failure;
        }

        if (const lxw_error error = workbook.close()) {
            // Writing the zip itself failed, not libxlsxwriter's own files.
            m_zipFailed = error >= LXW_ERROR_ZIP_FILE_OPERATION && error <= LXW_ERROR_ZIP_CLOSE;
            return describe(error);
        }
        return {};
    }

    QString addSheet(lxw_workbook *book, const Sheet &sheet, lxw_format *text, lxw_format *header)
    {
        const QByteArray sheetName = sheet.name.toUtf8();
        if (const lxw_error error = workbook_validate_sheet_name(book, sheetName.constData()))
            return describe(error);
        lxw_worksheet *worksheet = workbook_add_worksheet(book, sheetName.constData());
        if (!worksheet)
            return describe(LXW_ERROR_CREATING_TMPFILE);
        if (!quoteSheetName(worksheet, sheet.name))
            return describe(LXW_ERROR_MEMORY_MALLOC_FAILED);

        static const QString Headers[] = { texts::workbook::NicknameHeader.toString(),
                                           texts::workbook::NumberHeader.toString(),
                                           texts::workbook::AddressHeader.toString() };
        const std::vector<Friend> &friends = *sheet.friends;
        int widths[3];
        for (int column = 0; column < 3; ++column)
            widths[column] = DisplayWidth(Headers[column]);
        for (const Friend &entry : friends) {
            widths[0] = std::max(
                    widths[0],
                    DisplayWidth(entry.nickname.first(qMin(entry.nickname.size(), MaxCellUnits))));
            widths[1] = std::max(widths[1], int(qMin(entry.number.size(), MaxCellUnits)));
            widths[2] = std::max(widths[2],
                                 int(qMin(entry.number.size() + texts::extract::MailSuffix.size(),
                                          MaxCellUnits)));
        }
        for (int column = 0; column < 3; ++column) {
            // A little room for the filter's button beside the text.
            const double width = std::min(MaxColumnWidth, widths[column] + 4.0);
            if (const lxw_error error = worksheet_set_column(worksheet, lxw_col_t(column),
                                                             lxw_col_t(column), width, text))
                return describe(error);
        }
        worksheet_freeze_panes(worksheet, 1, 0);
        const lxw_row_t lastRow = lxw_row_t(friends.size());
        if (const lxw_error error = worksheet_autofilter(worksheet, 0, 0, lastRow, 2))
            return describe(error);

        for (int column = 0; column < 3; ++column) {
            if (const lxw_error error = worksheet_write_string(worksheet, 0, lxw_col_t(column),
                                                               Headers[column].toUtf8().constData(),
                                                               header))
                return describe(error);
        }
        // The cells' UTF-8 in buffers kept from row to row: most rows need
        // no other memory of their own.
        QStringEncoder utf8(QStringConverter::Utf8);
        auto cellBytes = [&utf8](QStringView plain, QByteArray &bytes, QStringView tail = {}) {
            bytes.resize(utf8.requiredSpace(plain.size() + tail.size()));
            char *end = utf8.appendToBuffer(bytes.data(), plain);
            end = utf8.appendToBuffer(end, tail);
            bytes.resize(end - bytes.constData());
        };
        const QStringView suffix = texts::extract::MailSuffix;
        const bool plainSuffix = IsPlainCellText(suffix);
        QByteArray cells[3];
        lxw_row_t row = 1;
        for (const Friend &entry : friends) {
            if (IsPlainCellText(entry.nickname))
                cellBytes(entry.nickname, cells[0]);
            else
                cells[0] = WorkbookCellText(entry.nickname).toUtf8();
            if (IsPlainCellText(entry.number)) {
                cellBytes(entry.number, cells[1]);
                // With neither holding an underscore, no escape begins where
                // they meet.
                if (plainSuffix && entry.number.size() + suffix.size() <= MaxCellUnits)
                    cellBytes(entry.number, cells[2], suffix);
                else
                    cells[2] = WorkbookCellText(FriendAddress(entry)).toUtf8();
            } else {
                cells[1] = WorkbookCellText(entry.number).toUtf8();
                cells[2] = WorkbookCellText(FriendAddress(entry)).toUtf8();
            }
            for (int column = 0; column < 3; ++column) {
                // An empty nickname leaves its cell empty: a sheet holds no
                // empty strings.
                if (cells[column].isEmpty())
                    continue;
                if (const lxw_error error = worksheet_write_string(
                            worksheet, row, lxw_col_t(column), cells[column].constData(), text))
                    return describe(error);
            }
            ++row;
            m_rowsWritten.fetch_add(1, std::memory_order_relaxed);
        }
        return {};
    }

    QList<Sheet> m_sheets;
    QString m_title;
    QString m_path;
    QString m_tmpdir;
    std::atomic<qint64> m_rowsWritten { 0 };
    std::atomic<qint64> m_rowsChecked { 0 };
    bool m_zipFailed = false;
};

// Where the system names every open file (Linux, in /proc), the name by which
// libxlsxwriter can open the file `device` writes, when nothing was written
// to it yet: the workbook is then made in the file that will take its place,
// the unnamed temporary file beside the group's file, and never copied. Empty
// otherwise.
QString ownFileName(QIODevice &device)
{
#ifdef Q_OS_LINUX
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || !file->isOpen() || file->handle() < 0 || file->pos() != 0 || file->size() != 0
        || !file->flush())
        return {};
    const QString name = u"/proc/self/fd/"_s + QString::number(file->handle());
    QFile probe(name);
    if (!probe.open(QIODevice::ReadWrite) || probe.size() != 0)
        return {};
    return name;
#else
    Q_UNUSED(device);
    return {};
#endif
}

// The sheets as a workbook with `title`, made and read back in the user's
// temporary folder, then written to `device`.
bool writeWorkbook(const QList<Sheet> &sheets, const QString &title, QIODevice &device,
                   WriteProgress &progress, QString &reason)
{
    for (const Sheet &sheet : sheets) {
        if (qsizetype(sheet.friends->size()) > MaxWorkbookFriends) {
            reason = texts::save::TooManyRows.arg(QString::number(sheet.friends->size()),
                                                  QString::number(MaxWorkbookFriends));
            return false;
        }
    }

    // libxlsxwriter's own temporary files are made in the user's temporary
    // folder: what a killed run could not remove stays there, not among the
    // friend lists (and Windows' own default for the library's files, the
    // root of the drive, is not writable for most users). So is the workbook
    // where it can't be made in the file it is saved in.
    const QString temporaryFolder = QDir::tempPath();
    auto temporaryFailure = [&](const QString &detail) {
        reason = texts::save::TemporaryFolder.arg(QDir::toNativeSeparators(temporaryFolder));
        if (!detail.isEmpty())
            reason += u"（"_s % detail % u"）"_s;
        return false;
    };
    const QString ownName = ownFileName(device);
    QTemporaryFile workbook(temporaryFolder + u"/qqfriends-XXXXXX.xlsx"_s);
    if (ownName.isEmpty()) {
        if (!workbook.open())
            return temporaryFailure(workbook.errorString());
        // libxlsxwriter opens the file by its name; on Windows only one may
        // hold it.
        workbook.close();
    }
    const QString workbookPath = ownName.isEmpty() ? workbook.fileName() : ownName;

    WorkbookJob job(sheets, title, workbookPath, temporaryFolder);
    // The workbook is built and read back on a thread of its own, so that the
    // window goes on handling its events and shows the progress, also while
    // the finished sheet is compressed and checked. Writing the rows and
    // reading them back take about as long; the compression and the copy
    // come to a tenth of the work.
    std::future<QString> done = std::async(std::launch::async, [&job] { return job.run(); });
    qint64 rows = 0;
    for (const Sheet &sheet : sheets)
        rows += qint64(sheet.friends->size()) + 1;
    const qint64 total = 2 * rows + 2 * rows / 9;
    while (done.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
        progress.report(job.rowsDone(), total);
    if (const QString failure = done.get(); !failure.isEmpty()) {
        // The zip that failed is the saved file's: its writing failed.
        if (!ownName.isEmpty() && job.zipFailed())
            return false;
        return temporaryFailure(failure);
    }
    if (!ownName.isEmpty()) {
        progress.report(total, total);
        return true;
    }

    // The checked workbook goes where it belongs.
    if (!workbook.open())
        return temporaryFailure(workbook.errorString());
    QByteArray block(CopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = workbook.read(block.data(), block.size());
        if (got < 0)
            return temporaryFailure(workbook.errorString());
        if (got == 0)
            break;
        if (device.write(block.constData(), got) != got)
            return false;
        progress.update(job.rowsDone(), total);
    }
    progress.report(total, total);
    return true;
}

} // namespace

QString FormulaSheetName(QStringView sheetName)
{
    QString quoted = sheetName.toString();
    quoted.replace(u'\'', u"''"_s);
    return u'\'' % quoted % u'\'';
}

bool WriteXlsxTo(const std::vector<Friend> &friends, QStringView groupName, QIODevice &device,
                 WriteProgress &progress, QString &reason)
{
    return writeWorkbook({ { &friends, SheetNameFor(groupName) } },
                         WorkbookPropertyText(GroupLabel(groupName)), device, progress, reason);
}

bool WriteXlsxGroupsTo(const std::vector<FriendGroup> &groups, QStringView title, QIODevice &device,
                       WriteProgress &progress, QString &reason)
{
    QStringList groupNames;
    for (const FriendGroup &group : groups)
        groupNames.append(group.name);
    const QStringList sheetNames = SheetNamesFor(groupNames);
    QList<Sheet> sheets;
    for (qsizetype i = 0; i < sheetNames.size(); ++i)
        sheets.append({ &groups[size_t(i)].friends, sheetNames[i] });
    return writeWorkbook(sheets, WorkbookPropertyText(GroupLabel(title)), device, progress, reason);
}

WriteResult WriteXlsxFile(const std::vector<Friend> &friends, QStringView groupName,
                          const QString &filePath, WriteProgress &progress)
{
    return SaveWholeFile(filePath, [&](QIODevice &file, QString &reason) {
        return WriteXlsxTo(friends, groupName, file, progress, reason);
    });
}

WriteResult WriteXlsxGroupsFile(const std::vector<FriendGroup> &groups, QStringView title,
                                const QString &filePath, WriteProgress &progress)
{
    return SaveWholeFile(filePath, [&](QIODevice &file, QString &reason) {
        return WriteXlsxGroupsTo(groups, title, file, progress, reason);
    });
}

} // namespace qqf
