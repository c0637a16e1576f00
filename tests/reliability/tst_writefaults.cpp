// Faults while the group's file is written, through the command-line tool and
// through the command: the earlier file stays byte for byte, no temporary file
// is left where the program saw the failure, and the user is told why.
//
// The test runs as root, where permission bits stop nothing; the faults are
// made with mounts (in a mount namespace of the test's own, so that nothing
// outlives it), the immutable attribute and a file size limit. The writers
// that write to any device also meet one that fails on demand, as root or not.

#include "extract/extractioncommand.h"
#include "extract/friendcontacts.h"
#include "extract/friendlistfile.h"
#include "extract/vcardfile.h"
#include "extract/writeprogress.h"
#include "platform/ansicodec.h"
#include "platform/eventpump.h"
#include "platform/textbox.h"
#include "tests/reliability/childprocess.h"
#include "tests/support/faildevice.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/fakeprogressbar.h"
#include "tests/support/fakestatusbar.h"
#include "tests/support/staticpagebrowser.h"
#include "tests/support/testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using qqf::test::readAll;
using qqf::test::writeFile;

enum class Fault {
    ReadOnlyFolder,      // the folder is on a read-only mount
    GroupFileIsFolder,   // a non-empty folder has the group file's name
    ImmutableGroupFile,  // the earlier file may not be replaced
    FullDisk,            // a tiny file system runs full in the middle of a long list
    FullDiskSmallList,   // a short list, all of it in the last block of a save
    FileSizeLimit,       // the process may not write more than a little
    ReadOnlyGroupFile,   // the earlier file is read-only for the user who runs the tool
    FullTemporaryFolder, // the temporary folder, where the workbook is made, runs full
};

// The user a child runs as where permission bits must count.
constexpr uid_t Nobody = 65534;

// A list long enough to run past 64 KiB in the file.
QString bigPage()
{
    QString page = u"工具新建组通讯录QQ网友(2)同学姓名↓邮箱↓\r\n"_s;
    for (int i = 0; i < 5000; ++i)
        page += u"同学"_s + QString::number(i) + u" "_s + QString::number(100000 + i)
                + u"@qq.com\r\n"_s;
    return page;
}

// 500 friends: about 12 KiB of file, less than one block of Qt's buffer.
QString fiveHundredFriends()
{
    QString page = u"工具新建组通讯录QQ网友(2)同学姓名↓邮箱↓\r\n"_s;
    for (int i = 0; i < 500; ++i)
        page += u"同学"_s + QString::number(i) + u" "_s + QString::number(100000 + i)
                + u"@qq.com\r\n"_s;
    return page;
}

// Fills the file system of `folder` until `left` bytes are free.
bool fillUntilFree(const QString &folder, qint64 left)
{
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    return free > left && writeFile(folder + u"/filler"_s, QByteArray(free - left, 'x'));
}

const QString SmallPage = u"工具新建组通讯录QQ网友(2)同学姓名↓邮箱↓\r\n张三111@qq.com\r\n"_s;

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cliKeepsEarlierFile_data();
    void cliKeepsEarlierFile();
    void windowSaysWhyOnFullDisk();
    void symlinkNotWrittenThrough_data();
    void symlinkNotWrittenThrough();
    void folderGoneDuringWrite_data();
    void folderGoneDuringWrite();
    void deviceFailureIsReported_data();
    void deviceFailureIsReported();

private:
    bool mount(const QString &source, const QString &target, const char *type, unsigned long flags,
               const char *data = nullptr);

    bool m_ownMounts = false;
    QStringList m_mounted;
    QStringList m_immutable;
};

void TestWriteFaults::initTestCase()
{
    QVERIFY(QFileInfo::exists(qqf::test::extractProgram()));
    // Mounts made from here on are seen by this process and its children only.
    m_ownMounts = ::unshare(CLONE_NEWNS) == 0
            && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!m_ownMounts)
        qWarning(
                "No mount namespace of its own (not root?): the rows that need mounts are skipped.");
}

void TestWriteFaults::cleanup()
{
    for (const QString &path : std::as_const(m_immutable))
        setImmutable(path, false);
    m_immutable.clear();
    for (auto it = m_mounted.crbegin(); it != m_mounted.crend(); ++it)
        ::umount2(QFile::encodeName(*it).constData(), MNT_DETACH);
    m_mounted.clear();
}

bool TestWriteFaults::mount(const QString &source, const QString &target, const char *type,
                            unsigned long flags, const char *data)
{
    const QByteArray targetName = QFile::encodeName(target);
    if (::mount(QFile::encodeName(source).constData(), targetName.constData(), type, flags, data)
        != 0)
        return false;
    if (!m_mounted.contains(target))
        m_mounted << target;
    return true;
}

void TestWriteFaults::cliKeepsEarlierFile_data()
{
    QTest::addColumn<Fault>("fault");
    // "%1" stands for the temporary folder.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("format");

    // Every kind of file the tool writes; the text file without --format.
    for (const QString &format : { QString(), u"xlsx"_s, u"vcf"_s }) {
        const QByteArray kind = format.isEmpty() ? QByteArray("xls") : format.toLatin1();
        auto row = [&](const char *name) {
            return &QTest::addRow("%s: %s", kind.constData(), name);
        };
        *row("read-only folder") << Fault::ReadOnlyFolder << u"无法在这个文件夹中创建文件。"_s
                                 << format;
        *row("group file name taken by a folder")
                << Fault::GroupFileIsFolder << u"无法替换原有的文件"_s << format;
        *row("immutable group file")
                << Fault::ImmutableGroupFile << u"无法替换原有的文件"_s << format;
        *row("disk full, long list")
                << Fault::FullDisk << u"写入文件时出错，磁盘可能已满。"_s << format;
        *row("disk full, short list")
                << Fault::FullDiskSmallList << u"写入文件时出错，磁盘可能已满。"_s << format;
        // The workbook is made in the temporary folder, where the limit
        // stops it first.
        *row("file size limit") << Fault::FileSizeLimit
                                << (format == u"xlsx"_s
                                            ? u"在临时文件夹“%1”中写入时出错，磁盘可能已满。"_s
                                            : u"写入文件时出错，磁盘可能已满。"_s)
                                << format;
        *row("read-only group file")
                << Fault::ReadOnlyGroupFile << u"无法替换原有的文件：它是只读的。"_s << format;
    }
    QTest::newRow("xlsx: temporary folder full")
            << Fault::FullTemporaryFolder << u"在临时文件夹“%1”中写入时出错，磁盘可能已满。"_s
            << u"xlsx"_s;
}

void TestWriteFaults::cliKeepsEarlierFile()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    QFETCH(QString, format);
    const QStringList formatArguments = format.isEmpty() ? QStringList {}
                                                         : QStringList { u"--format"_s, format };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    // A temporary folder of the test's own, where the workbook is made.
    const QString temporaryFolder = dir.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(temporaryFolder));
    qqf::test::ChildOptions options;
    options.environment << u"TMPDIR="_s + temporaryFolder;
    const QString groupFile = folder + u"/同学."_s + (format.isEmpty() ? u"xls"_s : format);
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(
            pagePath,
            (fault == Fault::FullDiskSmallList ? fiveHundredFriends() : bigPage()).toUtf8()));
    // Mounts and attributes go before the folder is removed.
    const auto undo = qScopeGuard([this] { cleanup(); });

    if (fault == Fault::FullDisk || fault == Fault::FullDiskSmallList) {
        if (!m_ownMounts)
            QSKIP("needs a mount namespace of its own to mount a small tmpfs: run as root");
        QVERIFY(mount(u"tmpfs"_s, folder, "tmpfs", 0, "size=64k"));
    }
    // The earlier file, as the tool wrote it.
    if (fault == Fault::GroupFileIsFolder) {
        QVERIFY(QDir().mkpath(groupFile));
        QVERIFY(writeFile(groupFile + u"/keep.txt"_s, "keep"));
    } else {
        const QString smallPath = dir.filePath(u"small.txt"_s);
        QVERIFY(writeFile(smallPath, SmallPage.toUtf8()));
        const qqf::test::ChildRun first = qqf::test::runChild(
                qqf::test::extractProgram(),
                formatArguments + QStringList { u"--out"_s, folder, smallPath }, options);
        QCOMPARE(first.exitCode, 0);
    }
    // Room for two pages of the new file's 12 KiB.
    if (fault == Fault::FullDiskSmallList)
        QVERIFY(fillUntilFree(folder, 8 * 1024));
    const QByteArray earlier = fault == Fault::GroupFileIsFolder
            ? readAll(groupFile + u"/keep.txt"_s)
            : readAll(groupFile);
    const QStringList before = entries(folder);

    switch (fault) {
    case Fault::ReadOnlyFolder:
        if (!m_ownMounts)
            QSKIP("needs a mount namespace of its own for a read-only bind mount: run as root");
        QVERIFY(mount(folder, folder, nullptr, MS_BIND));
        QVERIFY(mount({}, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY));
        break;
    case Fault::ImmutableGroupFile:
        if (!setImmutable(groupFile, true))
            QSKIP("the file system here has no immutable attribute");
        m_immutable << groupFile;
        break;
    case Fault::FileSizeLimit:
        options.fileSizeLimit = 64 * 1024;
        break;
    case Fault::ReadOnlyGroupFile: {
        if (::getuid() != 0)
            QSKIP("needs root to run the tool as another user");
        // The other user may reach the folder and change it, but not the file.
        const auto own = [](const QString &path, mode_t mode) {
            const QByteArray name = QFile::encodeName(path);
            return ::chown(name.constData(), Nobody, Nobody) == 0
                    && ::chmod(name.constData(), mode) == 0;
        };
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(own(folder, 0755) && own(temporaryFolder, 0755) && own(groupFile, 0444));
        options.user = Nobody;
        break;
    }
    case Fault::FullTemporaryFolder:
        if (!m_ownMounts)
            QSKIP("needs a mount namespace of its own to mount a small tmpfs: run as root");
        QVERIFY(mount(u"tmpfs"_s, temporaryFolder, "tmpfs", 0, "size=64k"));
        break;
    case Fault::FullDiskSmallList:
    case Fault::GroupFileIsFolder:
    case Fault::FullDisk:
        break;
    }

    const qqf::test::ChildRun run = qqf::test::runChild(
            qqf::test::extractProgram(),
            formatArguments + QStringList { u"--out"_s, folder, pagePath }, options);
    QCOMPARE(run.signal, 0);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QString err = QString::fromUtf8(run.err);
    // libxlsxwriter says what went wrong in its own lines first.
    while (err.startsWith(u"[ERROR]"_s) || err.startsWith(u"[WARNING]"_s))
        err = err.sliced(err.indexOf(u'\n') + 1);
    QVERIFY2(err.startsWith(u"qqfriends-extract: 好友列表没有保存到“"_s + groupFile
                            + u"”。\n原因："_s),
             qPrintable(err));
    QVERIFY2(err.contains(QString(reason).replace(u"%1"_s, temporaryFolder)), qPrintable(err));

    QCOMPARE(entries(folder), before);
    if (fault == Fault::GroupFileIsFolder) {
        QCOMPARE(entries(groupFile), QStringList { u"keep.txt"_s });
        QCOMPARE(readAll(groupFile + u"/keep.txt"_s), earlier);
    } else {
        QCOMPARE(readAll(groupFile), earlier);
    }
}

// The window's command on the same full file system: no "提取完毕", the reason
// in its message, the earlier file whole.
void TestWriteFaults::windowSaysWhyOnFullDisk()
{
    if (!m_ownMounts)
        QSKIP("needs a mount namespace of its own to mount a small tmpfs: run as root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    const auto undo = qScopeGuard([this] { cleanup(); });
    QVERIFY(mount(u"tmpfs"_s, folder, "tmpfs", 0, "size=64k"));
    const QByteArray earlier("earlier\r\n");
    QVERIFY(writeFile(folder + u"/同学.xls"_s, earlier));
    QVERIFY(fillUntilFree(folder, 8 * 1024));

    qqf::test::MemoryClipboard clipboard;
    qqf::test::StaticPageBrowser browser(clipboard, fiveHundredFriends());
    qqf::test::Log log;
    qqf::test::FakeStatusBar status(log);
    qqf::test::FakeProgressBar progress;
    qqf::test::FakeMessageBox messages(log);
    qqf::test::FakeEventPump events;
    qqf::PlainTextBox heading;
    qqf::PlainTextBox name;
    qqf::ExtractionCommand command({ browser, status, progress, clipboard, messages, events,
                                     qqf::SystemAnsiCodec(), heading, name });
    command.setFriendsFolder(folder);
    const qqf::ExtractionResult result = command.run();

    QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::NotSaved));
    QCOMPARE(messages.shown.size(), 1);
    const QString message = messages.shown.first();
    QVERIFY2(!message.contains(u"提取完毕"_s), qPrintable(message));
    QVERIFY2(message.contains(u"\r原因：写入文件时出错，磁盘可能已满。"_s), qPrintable(message));
    QVERIFY(status.statusText() != u"提取完成"_s);
    QCOMPARE(progress.value(), 0.0f);
    QCOMPARE(readAll(folder + u"/同学.xls"_s), earlier);
    QCOMPARE(entries(folder), (QStringList { u"filler"_s, u"同学.xls"_s }));
}

void TestWriteFaults::symlinkNotWrittenThrough_data()
{
    QTest::addColumn<bool>("dangling");

    QTest::newRow("link to a file outside the folder") << false;
    QTest::newRow("link to a missing file outside the folder") << true;
}

void TestWriteFaults::symlinkNotWrittenThrough()
{
    QFETCH(bool, dangling);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString outside = dir.filePath(u"outside.txt"_s);
    if (!dangling)
        QVERIFY(writeFile(outside, "precious\n"));
    const QString groupFile = folder + u"/同学.xls"_s;
    QVERIFY(QFile::link(outside, groupFile));
    const QString pagePath = dir.filePath(u"page.txt"_s);
    QVERIFY(writeFile(pagePath, SmallPage.toUtf8()));

    const qqf::test::ChildRun run =
            qqf::test::runChild(qqf::test::extractProgram(), { u"--out"_s, folder, pagePath });
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(u"符号链接"_s), qPrintable(err));
    QCOMPARE(QFileInfo(groupFile).symLinkTarget(), outside);
    if (dangling)
        QVERIFY(!QFileInfo::exists(outside));
    else
        QCOMPARE(readAll(outside), QByteArray("precious\n"));
    QCOMPARE(entries(folder), QStringList { u"同学.xls"_s });
}

void TestWriteFaults::folderGoneDuringWrite_data()
{
    QTest::addColumn<bool>("moved");

    // Moved: the earlier file is still there to compare, in its new place.
    QTest::newRow("folder moved away") << true;
    QTest::newRow("folder removed") << false;
}

void TestWriteFaults::folderGoneDuringWrite()
{
    QFETCH(bool, moved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    const QString movedFolder = dir.filePath(u"moved"_s);
    QVERIFY(QDir().mkpath(folder));
    const QByteArray earlier("earlier\r\n");
    QVERIFY(writeFile(folder + u"/同学.xls"_s, earlier));

    qqf::test::MemoryClipboard clipboard;
    qqf::test::StaticPageBrowser browser(clipboard, bigPage());
    qqf::test::Log log;
    qqf::test::FakeStatusBar status(log);
    qqf::test::FakeProgressBar progress;
    qqf::test::FakeMessageBox messages(log);
    qqf::test::FakeEventPump events;
    qqf::PlainTextBox heading;
    qqf::PlainTextBox name;
    qqf::ExtractionCommand command({ browser, status, progress, clipboard, messages, events,
                                     qqf::SystemAnsiCodec(), heading, name });
    command.setFriendsFolder(folder);
    // The folder was there at start-up; it goes while the lines are written.
    bool gone = false;
    events.onNextEvents = [&] {
        gone = moved ? QDir().rename(folder, movedFolder) : QDir(folder).removeRecursively();
    };

    const qqf::ExtractionResult result = command.run();
    QVERIFY(gone);
    QCOMPARE(int(result.outcome), int(qqf::ExtractionOutcome::NotSaved));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().startsWith(u"好友列表没有保存到“"_s
                                               + QDir::toNativeSeparators(folder)),
             qPrintable(messages.shown.first()));
    QVERIFY(status.statusText() != u"提取完成"_s);
    // Nothing is made anew where the folder was, and the earlier file is whole.
    QVERIFY(!QFileInfo::exists(folder));
    if (moved) {
        QCOMPARE(entries(movedFolder), QStringList { u"同学.xls"_s });
        QCOMPARE(readAll(movedFolder + u"/同学.xls"_s), earlier);
    }
    QCOMPARE(entries(dir.path()), moved ? QStringList { u"moved"_s } : QStringList {});
}

void TestWriteFaults::deviceFailureIsReported_data()
{
    QTest::addColumn<bool>("vCards");
    QTest::addColumn<qint64>("failAfter");

    // The list file goes out in blocks of 256 bytes here, the cards in blocks
    // of 256 KiB: the later rows fill up in a block after the first.
    QTest::newRow("list file, nothing goes in") << false << qint64(0);
    QTest::newRow("list file, fills up part way") << false << qint64(1000);
    QTest::newRow("vCards, nothing goes in") << true << qint64(0);
    QTest::newRow("vCards, fills up part way") << true << qint64(300 * 1024);
}

void TestWriteFaults::deviceFailureIsReported()
{
    QFETCH(bool, vCards);
    QFETCH(qint64, failAfter);

    const qqf::FriendList list = qqf::ParseFriendList(bigPage(), {});
    const QString name = list.groupName.value_or(QString());
    const std::vector<qqf::Friend> friends = qqf::FriendsOf(list);
    const qqf::WriteChunks chunks { 64, 256 };
    qqf::test::FakeEventPump events;
    const auto write = [&](QIODevice &device) {
        qqf::WriteProgress progress(events);
        return vCards
                ? qqf::WriteVCardsTo(friends, name, device, progress)
                : qqf::WriteFriendListTo(list, device, qqf::SystemAnsiCodec(), events, chunks);
    };

    // Whole, the file is longer than what the device takes.
    QByteArray whole;
    QBuffer buffer(&whole);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(write(buffer));
    QVERIFY(whole.size() > failAfter);

    qqf::test::FailDevice device(failAfter);
    QVERIFY2(!write(device), "a refused write was reported as written");
    // What went in is the file's beginning, and nothing was tried after the refusal.
    QCOMPARE(device.written(), whole.first(failAfter));
    QCOMPARE(device.writesAfterFailure(), 0);
}

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
