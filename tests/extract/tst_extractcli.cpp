#include "extract/saveformat.h"
#include "tests/support/helptext.h"
#include "tests/support/testfiles.h"
#include "tests/support/workbookparts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Two friends in the group 同学, with nothing between nickname and number. The file has a TAB there,
// and the group's name becomes the file name that many tests look for.
const QString Page =
        u"导航\r\n工具新建组通讯录QQ网友(2)同学姓名↓邮箱↓\r\n张三111@qq.com\r\n李四222@qq.com\r\n"_s;
// 导航 = B5BC BABD, 张三 = D5C5 C8FD, 李四 = C0EE CBC4 in GBK.
const QByteArray PageFile("\xB5\xBC\xBA\xBD\r\n\r\n\xD5\xC5\xC8\xFD\t111@qq.com\r\n\r\n"
                          "\xC0\xEE\xCB\xC4\t222@qq.com\r\n\r\n\t\r\n");

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    // encode() returns a proxy that becomes bytes on return, while the encoder it refers to still
    // exists. The byte order mark comes first in the result.
    return encoder.encode(text);
}

using qqf::test::readAll;

// What the tool prints, as text: in the system's 8-bit encoding (UTF-8 on
// Linux, the ANSI code page on Windows), lines ending as the system's do.
QString shown(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes);
#ifdef Q_OS_WIN
    text.replace(u"\r\n"_s, u"\n"_s);
#endif
    return text;
}

// A path as the tool names it: with the system's separators.
QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
using qqf::test::writeFile;

// Every error message starts with the program's name.
const QString ErrorStart = u"qqfriends-extract: "_s;
// What the tool says when a text holds no list it reads.
const QString NoListInText =
        u"文本中没有找到好友列表。本程序读取从旧版QQ邮箱（分框架的页面）的好友分组页面复制的"
        "文字：最初的页面（含“工具新建组通讯录”和“姓名↓邮箱↓”）或2018年前后的页面（含分组名称"
        "和单独一行的“姓名↓邮箱”，其后每行一位好友）。"_s;
// The group panel of the framed pages of about 2018, as Chromium copies it.
const QString Panel2018 =
        u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友\n"_s;

// What one run of the tool left behind, with the streams as raw bytes because file paths and
// messages are decoded differently.
struct Run
{
    // Stays -1 when extract() could not start the program, a value that no test expects.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestExtractCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputs_data();
    void inputs();
    void standardInput();
#ifndef Q_OS_WIN
    // A POSIX shell's redirections and file names of bytes.
    void standardInputFromItsPosition();
    void standardInputNotReadable_data();
    void standardInputNotReadable();
#endif
    void writeFailure_data();
    void writeFailure();
#ifndef Q_OS_WIN
    void pathOnFullStandardOutput();
    void nonUtf8Names();
#endif
    void severalPages_data();
    void severalPages();
    void oneFile_data();
    void oneFile();
    void rowsLeftOutSaidAlike_data();
    void rowsLeftOutSaidAlike();
    void groupNotWhole_data();
    void groupNotWhole();
    void everyFormatOfTheTable_data();
    void everyFormatOfTheTable();
    void badUsage_data();
    void badUsage();
    void help();
    void helpAndManPage();
    void version();

private:
    // Runs the tool with `input` as its whole standard input. With `folder` given, relative paths
    // among the arguments are resolved there; otherwise the test's own working directory holds.
    Run extract(const QStringList &arguments, const QByteArray &input = {},
                const QString &folder = {})
    {
        QProcess process;
        // Workbooks carry their time of making; fixed, the same pages give
        // the same bytes on every run.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SOURCE_DATE_EPOCH"_s, u"1700000000"_s);
        process.setProcessEnvironment(environment);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        // Marks the end of the input. Without it a tool reading "-" would wait for more until the
        // time limit.
        process.closeWriteChannel();
        process.waitForFinished(30000);
        return { process.exitCode(), process.readAllStandardOutput(),
                 process.readAllStandardError() };
    }
};

void TestExtractCli::inputs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");

    QTest::newRow("UTF-8") << Page.toUtf8() << 0 << PageFile << QString();
    QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF" + Page.toUtf8()) << 0 << PageFile << QString();
    QTest::newRow("UTF-16LE with mark")
            << utf16(Page, QStringConverter::Utf16LE) << 0 << PageFile << QString();
    QTest::newRow("UTF-16BE with mark")
            << utf16(Page, QStringConverter::Utf16BE) << 0 << PageFile << QString();
    QTest::newRow("LF line ends kept as they are")
            << u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓\na1@qq.com\n"_s.toUtf8() << 0
            << QByteArray("\na\t1@qq.com\r\n\n\t\r\n") << QString();
    // A list drawn as a table is copied with a TAB between the cells: one TAB
    // per line, every number whole, none halved.
    QTest::newRow("list drawn as a table")
            << u"工具新建组通讯录\nQQ网友(3)同学姓名↓邮箱↓\n小明2008\t87654321@qq.com\n老王\t88888888@qq.com\nAmy\t12341234@qq.com"_s
                       .toUtf8()
            << 0
            << QByteArray("\n\xD0\xA1\xC3\xF7"
                          "2008\t87654321@qq.com\r\n\n\xC0\xCF\xCD\xF5\t88888888@qq.com\r\n"
                          "\nAmy\t12341234@qq.com\r\n\t\r\n")
            << QString();
    QTest::newRow("not UTF-8") << QByteArray("\xC4\xE3\xBA\xC3") << 2 << QByteArray() << QString();
    // Input that does not decode is never taken in part.
    QTest::newRow("UTF-8 cut inside the last character")
            << (Page + u"好"_s).toUtf8().chopped(1) << 2 << QByteArray()
            << u"输入在一个 UTF-8 字符的中间结束，可能不完整。\n"_s;
    QTest::newRow("UTF-8 encoded surrogate")
            << QByteArray(Page.toUtf8() + "\xED\xA0\x80") << 2 << QByteArray() << QString();
    QTest::newRow("UTF-16 lone high surrogate")
            << utf16(Page + QChar(0xD83D) + u"x"_s, QStringConverter::Utf16LE) << 2 << QByteArray()
            << u"输入中第 %1 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本。\n"_s.arg(
                       Page.size() + 1);
    QTest::newRow("UTF-16 lone low surrogate at the end")
            << utf16(Page + QChar(0xDC00), QStringConverter::Utf16BE) << 2 << QByteArray()
            << QString();
    QTest::newRow("UTF-16 odd number of bytes")
            << QByteArray(utf16(Page, QStringConverter::Utf16LE) + 'x') << 2 << QByteArray()
            << u"输入在一个 UTF-16 字符的中间结束（字节数是奇数），可能不完整。\n"_s;
    QTest::newRow("UTF-32LE with mark")
            << QByteArray(
                       QStringEncoder(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom)
                               .encode(Page))
            << 2 << QByteArray()
            << u"输入是 UTF-32 编码（有 UTF-32 的字节序标记），无法读取：请存为 UTF-8 或 UTF-16。\n"_s;
    QTest::newRow("UTF-32BE with mark") << QByteArray(
            QStringEncoder(QStringConverter::Utf32BE, QStringConverter::Flag::WriteBom).encode(Page))
                                        << 2 << QByteArray() << QString();
    // The window's hints say where to click in it; in a terminal the tool
    // says what it reads instead.
    QTest::newRow("the navigation's text")
            << u"收件箱\r\n全部\r\n"_s.toUtf8() << 1 << QByteArray() << NoListInText + u"\n"_s;
    QTest::newRow("ticked rows") << u"写信添加到通讯录"_s.toUtf8() << 1 << QByteArray()
                                 << NoListInText
                    + u"这段文字是在勾选了好友时复制的：请取消勾选后重新复制。\n"_s;
    QTest::newRow("2018 address book without a group open")
            << (Panel2018 + u"我的好友(3)"_s).toUtf8() << 1 << QByteArray()
            << NoListInText + u"这段文字来自通讯录，但复制时还没有打开好友分组。\n"_s;
    // The framed pages of about 2018: heading, columns, one friend a line.
    QTest::newRow("2018 page text")
            << (Panel2018
                + u"我的好友(3)\n同学\n姓名↓邮箱\n张三12345678@qq.com\nTom87654321@qq.com\n(无姓名)11223344@qq.com"_s)
                       .toUtf8()
            << 0
            << QByteArray("\xD5\xC5\xC8\xFD\t12345678@qq.com\r\nTom\t87654321@qq.com\r\n"
                          "\t11223344@qq.com\r\n")
            << QString();
    QTest::newRow("2018 page text, CR LF, sorted by address")
            << u"同学\r\n姓名邮箱↓\r\n李四222@qq.com (2)\r\n"_s.toUtf8() << 0
            << QByteArray("\xC0\xEE\xCB\xC4\t222@qq.com\r\n") << QString();
    QTest::newRow("no marker") << u"hello"_s.toUtf8() << 1 << QByteArray() << QString();
    // The window's message goes on with where to click.
    QTest::newRow("no group name")
            << u"工具新建组通讯录姓名↓邮箱↓a1@qq.com"_s.toUtf8() << 1 << QByteArray()
            << u"没有找到好友分组的名称，好友列表没有保存。\n"_s;
    // A group without friends gets no file, as in the window.
    QTest::newRow("empty group") << u"工具新建组通讯录QQ网友(0)黑名单姓名↓邮箱↓"_s.toUtf8() << 1
                                 << QByteArray() << u"分组“黑名单”没有好友，未保存。\n"_s;
}

void TestExtractCli::inputs()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, file);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString out = dir.filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QFile page(pagePath);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(input);
    page.close();

    const Run run = extract({ u"--out"_s, out, pagePath });
    QCOMPARE(run.exitCode, exitCode);
    const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
    if (exitCode == 0) {
        const QString expectedPath = shownPath(out + u"/同学.xls"_s);
        const QString namedGroup = written.value(0);
        QCOMPARE(written.size(), 1);
        QFile result(QDir(out).filePath(namedGroup));
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), file);
        if (namedGroup == u"同学.xls")
            QCOMPARE(shown(run.out), expectedPath + u'\n');
        QVERIFY(run.err.isEmpty());
    } else {
        QVERIFY(written.isEmpty());
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(shown(run.err), ErrorStart + error);
    }
}

void TestExtractCli::standardInput()
{
    QTemporaryDir dir;
    const Run run = extract({ u"--out"_s, dir.path(), u"-"_s }, Page.toUtf8());
    QCOMPARE(run.exitCode, 0);
    QFile result(dir.filePath(u"同学.xls"_s));
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.readAll(), PageFile);
}

#ifndef Q_OS_WIN
// What a shell does: the standard input of a command in a group stands where
// the commands before it left it.
static Run runShell(const QString &script, const QStringList &arguments)
{
    QProcess process;
    process.start(u"/bin/sh"_s, QStringList { u"-c"_s, script, u"sh"_s } + arguments);
    process.waitForFinished(30000);
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

void TestExtractCli::standardInputFromItsPosition()
{
    QTemporaryDir dir;
    const QString pagePath = dir.filePath(u"page.txt"_s);
    // Bytes before the page that a command before the tool reads.
    const QByteArray skipped = u"QQ网友(9)别的组"_s.toUtf8();
    QFile page(pagePath);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(skipped + Page.toUtf8());
    page.close();

    const Run run = runShell(
            u"{ dd bs=1 count=\"$1\" of=/dev/null 2>/dev/null; \"$2\" --out \"$3\" -; } < \"$4\""_s,
            { QString::number(skipped.size()), QStringLiteral(QQFRIENDS_EXTRACT_BIN), dir.path(),
              pagePath });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(shown(run.out), dir.filePath(u"同学.xls"_s) + u'\n');
    QCOMPARE(readAll(dir.filePath(u"同学.xls"_s)), PageFile);
}

void TestExtractCli::standardInputNotReadable_data()
{
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<QString>("error");

    // The shell can open a folder for reading, so the failure comes only with the tool's first
    // read.
    QTest::newRow("a directory") << u"< /"_s << u"读取输入时出错："_s;
    // Closes descriptor 0, so the tool starts without a standard input, which is not the same as
    // an empty one.
    QTest::newRow("closed") << u"<&-"_s << u"无法读取标准输入：它已关闭。"_s;
}

void TestExtractCli::standardInputNotReadable()
{
    QFETCH(QString, redirect);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const Run run = runShell(u"\"$1\" --out \"$2\" - "_s + redirect,
                             { QStringLiteral(QQFRIENDS_EXTRACT_BIN), dir.path() });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(shown(run.err).startsWith(ErrorStart + error), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

#endif

void TestExtractCli::writeFailure_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("reason");

    // A missing folder is reported and not created; the listing at the end of writeFailure()
    // checks that.
    QTest::newRow("missing folder") << u"missing"_s << u"原因：文件夹“%1”不存在。"_s;
    QTest::newRow("a file, not a folder")
            << u"file.txt"_s << u"原因：“%1”不是文件夹，而是一个文件。"_s;
}

void TestExtractCli::writeFailure()
{
    QFETCH(QString, out);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString outPath = dir.filePath(out);
    if (out.endsWith(u".txt"_s))
        QVERIFY(writeFile(outPath, "not a folder"));
    const Run run = extract({ u"--out"_s, outPath, u"-"_s }, Page.toUtf8());
    QCOMPARE(run.exitCode, 1);
    const QString err = shown(run.err);
    QVERIFY2(err.startsWith(ErrorStart + u"好友列表没有保存到“"_s
                            + shownPath(outPath + u"/同学.xls"_s) + u"”。\n"_s),
             qPrintable(err));
    QVERIFY2(err.contains(reason.arg(shownPath(outPath))), qPrintable(err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             out.endsWith(u".txt"_s) ? QStringList { out } : QStringList {});
}

#ifndef Q_OS_WIN
void TestExtractCli::pathOnFullStandardOutput()
{
    QTemporaryDir dir;
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(pagePath, Page.toUtf8()));
    const Run run = runShell(u"\"$1\" --out \"$2\" \"$3\" > /dev/full"_s,
                             { QStringLiteral(QQFRIENDS_EXTRACT_BIN), dir.path(), pagePath });
    // The file is there, but a script that reads the path would get nothing.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(shown(run.err).startsWith(ErrorStart + u"文件已写入“"_s + dir.filePath(u"同学.xls"_s)
                                       + u"”，但无法把它的路径写到标准输出："_s),
             run.err.constData());
}

void TestExtractCli::nonUtf8Names()
{
    // Linux file names are bytes; "\xB5\xBC" is 导 in GBK, no UTF-8.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray pageName = folder + "/page\xB5\xBC.txt";
    {
        const int fd = ::open(pageName.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        const QByteArray bytes = Page.toUtf8();
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    const QByteArray outName = folder + "/out\xB5\xBC";
    QCOMPARE(::mkdir(outName.constData(), 0755), 0);
    // QTemporaryDir can't name them to remove them.
    const auto removeNames = qScopeGuard([&] {
        ::unlink(pageName.constData());
        ::rmdir(outName.constData());
    });

    // A page under such a name is read.
    Run run = runShell(u"\"$1\" --out \"$2\" \"$(printf \"$3\"'/page\\265\\274.txt')\""_s,
                       { QStringLiteral(QQFRIENDS_EXTRACT_BIN), dir.path(), dir.path() });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(readAll(dir.filePath(u"同学.xls"_s)), PageFile);

    // A folder under such a name can't be named in a file path: said so.
    run = runShell(
            u"\"$1\" --out \"$(printf \"$2\"'/out\\265\\274')\" - < \"$(printf \"$2\"'/page\\265\\274.txt')\""_s,
            { QStringLiteral(QQFRIENDS_EXTRACT_BIN), dir.path() });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(shown(run.err).startsWith(ErrorStart + u"文件夹名称不是有效的 UTF-8，无法使用"_s),
             run.err.constData());
}
#endif

namespace {

// Saved pages of three groups, one without a list, one of a name taken before.
const QStringList SeveralPages {
    Page,
    u"工具新建组通讯录\nQQ网友(1)家人姓名↓邮箱↓\n妈妈10086@qq.com"_s,
    u"收件箱 全部 通讯录"_s,
    u"工具新建组通讯录\nQQ网友(1)同学姓名↓邮箱↓\n王五333@qq.com"_s,
};

// Writes the pages as "1.txt", "2.txt" … into `folder`; their names.
QStringList writePages(const QString &folder, const QStringList &pages)
{
    // Returns names relative to `folder`, for runs that have it as working directory. A failed
    // write gives an empty list, which callers check first.
    QStringList names;
    for (const QString &page : pages) {
        // The size is taken before the name is added, so the first page is "1.txt".
        names.append(QString::number(names.size() + 1) + u".txt"_s);
        if (!writeFile(QDir(folder).filePath(names.last()), page.toUtf8()))
            return {};
    }
    return names;
}

} // namespace

// Several pages at once give the files that one page at a time gives, in the
// same order; a page that gives none leaves the others be, and says why.
void TestExtractCli::severalPages_data()
{
    // Each format takes the same pages, since replacing a file and skipping a page must not depend
    // on it.
    QTest::addColumn<QString>("format");
    QTest::newRow("xls") << u"xls"_s;
    QTest::newRow("xlsx") << u"xlsx"_s;
    QTest::newRow("vcf") << u"vcf"_s;
}

void TestExtractCli::severalPages()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    const QStringList pages = writePages(dir.path(), SeveralPages);
    QVERIFY(!pages.isEmpty());
    QVERIFY(QDir(dir.path()).mkdir(u"all"_s) && QDir(dir.path()).mkdir(u"one"_s));

    const Run all =
            extract(QStringList { u"--format"_s, format, u"--out=all"_s } + pages, {}, dir.path());
    QCOMPARE(all.exitCode, 1);
    const QString extension = u"."_s + format;
    QCOMPARE(shown(all.out),
             shownPath(dir.filePath(u"all/同学"_s + extension)) + u'\n'
                     + shownPath(dir.filePath(u"all/家人"_s + extension)) + u'\n'
                     + shownPath(dir.filePath(u"all/同学"_s + extension)) + u'\n');
    QCOMPARE(shown(all.err), ErrorStart + NoListInText + u"\n"_s);

    // One page at a time, in the same order: the later 同学 replaces the
    // earlier, as it does here.
    for (const QString &page : pages)
        (void)extract({ u"--format"_s, format, u"--out=one"_s, page }, {}, dir.path());
    const QStringList files = QDir(dir.filePath(u"one"_s)).entryList(QDir::Files);
    QCOMPARE(files.size(), 2);
    QCOMPARE(QDir(dir.filePath(u"all"_s)).entryList(QDir::Files), files);
    for (const QString &file : files)
        QCOMPARE(readAll(dir.filePath(u"all/"_s + file)), readAll(dir.filePath(u"one/"_s + file)));
}

// --one-file: every page's group in one file, in the order given; names told
// apart in the workbook; the contacts are each page's cards one after the
// other. A page that can't be read leaves the others in the file.
void TestExtractCli::oneFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // A name without extension gets the one of the format.
    QTest::newRow("workbook") << u"xlsx"_s << u"全部"_s << u"全部.xlsx"_s;
    // The extension is recognised in capitals too and kept as typed, so no second one is added.
    QTest::newRow("contacts, extension given") << u"vcf"_s << u"全部.VCF"_s << u"全部.VCF"_s;
}

void TestExtractCli::oneFile()
{
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QStringList pages = writePages(dir.path(), SeveralPages);
    QVERIFY(!pages.isEmpty());

    const Run run =
            extract(QStringList { u"--format"_s, format, u"--one-file"_s, name, u"--out=."_s }
                            + pages + QStringList { u"missing.txt"_s },
                    {}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(shown(run.out), shownPath(dir.filePath(file)) + u'\n');
    const QStringList errors = shown(run.err).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[1].startsWith(ErrorStart + u"无法读取输入文件“missing.txt”"_s),
             qPrintable(errors[1]));

    // What each page gives on its own.
    QStringList alone;
    for (const QString &page : { pages[0], pages[1], pages[3] }) {
        const QString folder = dir.filePath(page + u".alone"_s);
        QVERIFY(QDir().mkpath(folder));
        const Run single =
                extract({ u"--format"_s, format, u"--out"_s, folder, page }, {}, dir.path());
        QCOMPARE(single.exitCode, 0);
        alone.append(QDir::fromNativeSeparators(shown(single.out).trimmed()));
    }
    if (format == u"vcf") {
        QCOMPARE(readAll(dir.filePath(file)),
                 readAll(alone[0]) + readAll(alone[1]) + readAll(alone[2]));
        return;
    }
    const auto book = qqf::test::zipMembers(dir.filePath(file));
    QVERIFY(!book.isEmpty());
    QCOMPARE(qqf::test::elementTexts(book.value("docProps/core.xml"), u"title"),
             QStringList { u"全部"_s });
    const QByteArray workbook = book.value("xl/workbook.xml");
    QVERIFY2(workbook.contains(u"<sheet name=\"同学\" sheetId=\"1\""_s.toUtf8())
                     && workbook.contains(u"<sheet name=\"家人\" sheetId=\"2\""_s.toUtf8())
                     && workbook.contains(u"<sheet name=\"同学 (2)\" sheetId=\"3\""_s.toUtf8()),
             workbook.constData());
    for (int i = 0; i < 3; ++i) {
        const auto own = qqf::test::zipMembers(alone[i]);
        QVERIFY(!own.isEmpty());
        QCOMPARE(qqf::test::elementTexts(
                         book.value("xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml"),
                         u"t"),
                 qqf::test::elementTexts(own.value("xl/worksheets/sheet1.xml"), u"t"));
    }
}

// A framed page whose rows have no QQ number's address says which rows were
// left out, whether its group was to go into a file of its own or into the
// one file.
void TestExtractCli::rowsLeftOutSaidAlike_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("named group") << u"QQ好友\n同学(1)\n同学\n姓名↓邮箱\nBob bob@example.com\n"_s;
    QTest::newRow("no group name") << u"姓名↓邮箱\nBob bob@example.com\n"_s;
}

void TestExtractCli::rowsLeftOutSaidAlike()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"page.txt"_s), page.toUtf8()));
    const Run alone =
            extract({ u"--format"_s, u"xlsx"_s, u"--out=."_s, u"page.txt"_s }, {}, dir.path());
    const Run oneFile = extract(
            { u"--format"_s, u"xlsx"_s, u"--one-file"_s, u"全部"_s, u"--out=."_s, u"page.txt"_s },
            {}, dir.path());
    QCOMPARE(alone.exitCode, 1);
    QCOMPARE(oneFile.exitCode, 1);
    QVERIFY2(shown(alone.err).startsWith(ErrorStart + u"1 位好友"_s)
                     && shown(alone.err).contains(
                             u"未提取：Bob bob@example.com\n好友列表没有保存。"_s),
             qPrintable(shown(alone.err)));
    QCOMPARE(shown(oneFile.err), shown(alone.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { u"page.txt"_s });
}

// A written group that lacks friends says so after its path: the rows left
// out, as the window names them, and a text that states more friends than it
// holds, which is not a file written whole (exit status 1), alone or in the
// one file.
void TestExtractCli::groupNotWhole_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("oneFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("error");

    const QString group = u"QQ好友\n同学(%1)\n同学\n姓名↓邮箱\n张三12345678@qq.com\n"_s;
    for (const bool oneFile : { false, true }) {
        const char *const mode = oneFile ? ", one file" : "";
        QTest::addRow("every friend stated%s", mode)
                << group.arg(2) + u"Tom87654321@qq.com\n"_s << oneFile << 0 << 2 << QString();
        QTest::addRow("fewer than stated%s", mode)
                << group.arg(3) + u"Tom87654321@qq.com\n"_s << oneFile << 1 << 2
                << u"只读到 2 位好友，文字中显示本组共 3 位：文件“%1”已写入，但不完整。"
                   u"请等好友列表全部显示后重新复制页面文字。\n"_s;
        QTest::addRow("a row without a QQ number's address%s", mode)
                << group.arg(2) + u"Bob bob@example.com\n"_s << oneFile << 0 << 1
                << u"注意：1 位好友没有QQ号码的邮箱，未提取：Bob bob@example.com\n"_s;
    }
}

void TestExtractCli::groupNotWhole()
{
    QFETCH(QString, page);
    QFETCH(bool, oneFile);
    QFETCH(int, exitCode);
    QFETCH(int, lines);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"page.txt"_s), page.toUtf8()));
    QStringList arguments { u"--out=."_s, u"page.txt"_s };
    if (oneFile)
        arguments = QStringList { u"--format"_s, u"vcf"_s, u"--one-file"_s, u"全部"_s } + arguments;
    const Run run = extract(arguments, {}, dir.path());
    QCOMPARE(run.exitCode, exitCode);

    const QString path = dir.filePath(oneFile ? u"全部.vcf"_s : u"同学.xls"_s);
    QCOMPARE(shown(run.out), shownPath(path) + u'\n');
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(oneFile ? bytes.count("BEGIN:VCARD") : bytes.count("\r\n"), qsizetype(lines));
    if (error.isEmpty())
        QVERIFY2(run.err.isEmpty(), qPrintable(shown(run.err)));
    else
        QCOMPARE(shown(run.err),
                 ErrorStart + (error.contains(u"%1") ? error.arg(shownPath(path)) : error));
}

// --format takes the key of every kind of file the program knows, and
// --one-file every kind that has a writer for several groups; badUsage holds
// the keys it refuses.
void TestExtractCli::everyFormatOfTheTable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("oneFile");
    for (const qqf::SaveFormatRow &row : qqf::SaveFormats())
        QTest::newRow(row.key.toLatin1().constData())
                << row.key.toString() << row.extension.toString() << (row.writeGroups != nullptr);
}

void TestExtractCli::everyFormatOfTheTable()
{
    QFETCH(QString, key);
    QFETCH(QString, extension);
    QFETCH(bool, oneFile);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"page.txt"_s), Page.toUtf8()));

    const Run single = extract({ u"--format"_s, key, u"--out=."_s, u"page.txt"_s }, {}, dir.path());
    QCOMPARE(single.exitCode, 0);
    QCOMPARE(shown(single.out), shownPath(dir.filePath(u"同学"_s + extension)) + u'\n');
    QVERIFY(QFileInfo(dir.filePath(u"同学"_s + extension)).size() > 0);
    // --help tells what the key stands for.
    const Run help = extract({ u"--help"_s });
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(shown(help.out).remove(u'\n').remove(u' ').contains(key + u'，'),
             qPrintable(shown(help.out)));

    const Run all = extract(
            { u"--format=%1"_s.arg(key), u"--one-file=全部"_s, u"--out=."_s, u"page.txt"_s }, {},
            dir.path());
    QCOMPARE(all.exitCode, oneFile ? 0 : 2);
    QCOMPARE(QFileInfo::exists(dir.filePath(u"全部"_s + extension)), oneFile);
    if (oneFile) {
        QCOMPARE(shown(all.out), shownPath(dir.filePath(u"全部"_s + extension)) + u'\n');
    } else {
        QVERIFY2(shown(all.err).startsWith(ErrorStart + u"选项“--one-file”只能与"_s),
                 qPrintable(shown(all.err)));
    }
}

void TestExtractCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("usage"); // the usage line follows

    const QString page = u"page.txt"_s;
    QTest::newRow("no input") << QStringList {}
                              << u"需要至少一个输入文件（或用 - 表示标准输入）。"_s << true;
    QTest::newRow("standard input twice")
            << QStringList { u"-"_s, page, u"-"_s } << u"标准输入（-）只能读取一次。"_s << true;
    QTest::newRow("one file of text tables")
            << QStringList { u"--one-file"_s, u"all"_s, page }
            << u"选项“--one-file”只能与 --format xlsx 或 --format vcf 一起使用。"_s << true;
    QTest::newRow("one file in another folder")
            << QStringList { u"--format=vcf"_s, u"--one-file=../all"_s, page }
            << u"选项“--one-file”的值 NAME 是文件夹中的文件名称，不能含有“/”或“\\”。"_s << true;
    QTest::newRow("--one-file without value")
            << QStringList { page, u"--one-file"_s } << u"选项“--one-file”缺少值 NAME。"_s << true;
    QTest::newRow("--out without value")
            << QStringList { page, u"--out"_s } << u"选项“--out”缺少值 FOLDER。"_s << true;
    QTest::newRow("--out= empty") << QStringList { u"--out="_s, page }
                                  << u"选项“--out”的值 FOLDER 不能为空。"_s << true;
    QTest::newRow("--out empty") << QStringList { u"--out"_s, QString(), page }
                                 << u"选项“--out”的值 FOLDER 不能为空。"_s << true;
    QTest::newRow("unknown short option")
            << QStringList { u"-x"_s, page } << u"未知的选项“-x”。"_s << true;
    QTest::newRow("unknown long option")
            << QStringList { u"--bogus"_s, page } << u"未知的选项“--bogus”。"_s << true;
    QTest::newRow("unknown option with value")
            << QStringList { u"--bogus=1"_s, page } << u"未知的选项“--bogus”。"_s << true;
    QTest::newRow("value for a flag")
            << QStringList { u"--help=yes"_s } << u"选项“--help”不带值。"_s << true;
    QTest::newRow("unknown format") << QStringList { u"--format"_s, u"csv"_s, page }
                                    << u"未知的保存格式“csv”：可用 xls、xlsx 或 vcf。"_s << true;
    QTest::newRow("format in capitals")
            << QStringList { u"--format=XLSX"_s, page }
            << u"未知的保存格式“XLSX”：可用 xls、xlsx 或 vcf。"_s << true;
    QTest::newRow("--format without value")
            << QStringList { page, u"--format"_s } << u"选项“--format”缺少值 FORMAT。"_s << true;
    QTest::newRow("--carddav without --user")
            << QStringList { u"--carddav"_s } << u"选项“--carddav”需要 --user QQ。"_s << true;
    QTest::newRow("--user without --carddav")
            << QStringList { u"--user"_s, u"10001"_s, page }
            << u"选项“--user”只能与 --carddav 一起使用。"_s << true;
    QTest::newRow("--carddav with an input file")
            << QStringList { u"--carddav=https://dav.qq.com"_s, u"--user"_s, u"10001"_s, page }
            << u"与 --carddav 一起只能给出一个服务器地址 URL，不能给出输入文件。"_s << true;
    QTest::newRow("missing input file")
            << QStringList { u"missing.txt"_s } << u"无法读取输入文件“missing.txt”："_s << false;
    // The paths written go out one a line; the name must make one file name.
    QTest::newRow("one file with a line break")
            << QStringList { u"--format=vcf"_s, u"--one-file"_s, u"all\nx"_s, page }
            << u"选项“--one-file”的值 NAME 不能含有换行符或其他控制字符。"_s << true;
    QTest::newRow("one file with a control character")
            << QStringList { u"--format=xlsx"_s, u"--one-file=a\u0001b"_s, page }
            << u"选项“--one-file”的值 NAME 不能含有换行符或其他控制字符。"_s << true;
    QTest::newRow("one file name too long")
            << QStringList { u"--format=xlsx"_s, u"--one-file"_s, QString(100, u'长'), page }
            << u"选项“--one-file”的值 NAME 太长：文件名称（连同扩展名）最多 255 个字节（UTF-8），"
               u"在 Windows 上最多 255 个字符。"_s
            << true;
    QTest::newRow("input is a folder")
            << QStringList { u"."_s } << u"无法读取输入文件“.”："_s << false;
}

void TestExtractCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(bool, usage);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"page.txt"_s), Page.toUtf8()));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    const QString err = shown(process.readAllStandardError());
    QVERIFY2(err.startsWith(ErrorStart + error), qPrintable(err));
    const QString usageLine =
            u"\n用法：qqfriends-extract [--format xls|xlsx|vcf] [--out FOLDER]\n"
            u"                        [--one-file NAME] FILE...\n"
            u"      qqfriends-extract --carddav [URL] --user QQ\n"
            u"                        [--format xls|xlsx|vcf] [--out FOLDER]（详见 "
            u"qqfriends-extract --help）\n"_s;
    QCOMPARE(err.endsWith(usageLine), usage);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { u"page.txt"_s });
}

void TestExtractCli::help()
{
    for (const QString &option : { u"--help"_s, u"-h"_s }) {
        const Run run = extract({ option });
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QString text = shown(run.out);
        QVERIFY2(text.startsWith(
                         u"用法：qqfriends-extract [--format xls|xlsx|vcf] [--out FOLDER]\n"
                         u"                        [--one-file NAME] FILE...\n"
                         u"      qqfriends-extract --carddav [URL] --user QQ\n"
                         u"                        [--format xls|xlsx|vcf] [--out FOLDER]\n\n"_s),
                 qPrintable(text));
        for (const QString &part :
             { u"\n选项：\n  --out FOLDER "_s, u"\n  --format FORMAT "_s, u"\n  --one-file NAME "_s,
               u"\n  -h, --help "_s, u"\n  -v, --version "_s, u"\n退出状态：\n  0  "_s,
               u"\n  1  "_s, u"\n  2  "_s, u"1 GiB"_s })
            QVERIFY2(text.contains(part), qPrintable(part));
        // Fits a terminal of 80 columns, a Chinese character taking two.
        for (const QString &line : text.split(u'\n'))
            QVERIFY2(qqf::test::terminalColumns(line) < 80, qPrintable(line));
    }
}

// The man page documents exactly the options that --help lists.
void TestExtractCli::helpAndManPage()
{
    const Run run = extract({ u"--help"_s });
    QCOMPARE(run.exitCode, 0);
    QStringList help = qqf::test::helpOptions(shown(run.out));
    QStringList manPage = qqf::test::manPageOptions(
            QString::fromUtf8(readAll(QStringLiteral(QQFRIENDS_MAN_DIR "/qqfriends-extract.1"))));
    QVERIFY(!help.isEmpty());
    help.sort();
    manPage.sort();
    QCOMPARE(help, manPage);
}

void TestExtractCli::version()
{
    for (const QString &option : { u"--version"_s, u"-v"_s }) {
        const Run run = extract({ option });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(shown(run.out), u"qqfriends-extract 2.8.0\n"_s);
        QVERIFY(run.err.isEmpty());
    }
}

// No graphical application is made, so the tests run without a display.
QTEST_GUILESS_MAIN(TestExtractCli)
#include "tst_extractcli.moc"
