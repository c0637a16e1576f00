// The command-line tool writing a long list is killed (SIGKILL) at random
// moments of its run, again and again, for each kind of file it writes. After
// every kill the group's file is either the complete earlier file or the
// complete new one. The write goes to a file without a name, which gets one
// only once it is complete: for the moment between naming it and moving it
// over the group's file, a kill can leave it under its temporary name
// ("<file>.XXXXXX"). Such a leftover is always complete, and the next run
// that saves the group removes it: after a run that ends normally the group's
// file is the only one in the folder. What a killed run leaves in the
// temporary folder stays there.

#include "tests/reliability/childprocess.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono;

namespace {

using qqf::test::readAll;
using qqf::test::writeFile;

QByteArray page(const QString &nickname, int friends)
{
    QString text = u"工具新建组通讯录QQ网友(1)同学姓名↓邮箱↓\r\n"_s;
    text.reserve(friends * 24);
    for (int i = 0; i < friends; ++i)
        text += nickname + QString::number(i) + u" "_s + QString::number(100000 + i)
                + u"@qq.com\r\n"_s;
    return text.toUtf8();
}

} // namespace

class TestKillWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileIsEarlierOrNewAfterEveryKill_data();
    void fileIsEarlierOrNewAfterEveryKill();
};

void TestKillWrite::initTestCase()
{
    // The workbook's creation time is fixed, so that a whole run's file is
    // the same bytes every time.
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
}

void TestKillWrite::fileIsEarlierOrNewAfterEveryKill_data()
{
    QTest::addColumn<QStringList>("formatArguments");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("killCount");
    QTest::addColumn<int>("friends");
    // Workbooks and cards take longer a friend (the workbook is compressed):
    // fewer friends keep a row within the test function's time limit under
    // the sanitizers too.
    QTest::newRow("xls") << QStringList {} << u".xls"_s << 200 << 50000;
    QTest::newRow("xlsx") << QStringList { u"--format"_s, u"xlsx"_s } << u".xlsx"_s << 60 << 15000;
    QTest::newRow("vcf") << QStringList { u"--format"_s, u"vcf"_s } << u".vcf"_s << 60 << 25000;
}

void TestKillWrite::fileIsEarlierOrNewAfterEveryKill()
{
    QFETCH(QStringList, formatArguments);
    QFETCH(QString, extension);
    QFETCH(int, killCount);
    QFETCH(int, friends);
    const int Friends = friends;
    const int Kills = killCount;
    using qqf::test::extractProgram;
    using qqf::test::runChild;

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    // The temporary folder, of the test's own: the workbook is made there.
    const QString temporaryFolder = dir.filePath(u"tmp"_s);
    QVERIFY(QDir().mkpath(temporaryFolder));
    qqf::test::ChildOptions withTemporaryFolder;
    withTemporaryFolder.environment << u"TMPDIR="_s + temporaryFolder;
    const QString groupFileName = u"同学"_s + extension;
    const QString groupFile = folder + u'/' + groupFileName;
    const QStringList pages { dir.filePath(u"a.txt"_s), dir.filePath(u"b.txt"_s) };
    QVERIFY(writeFile(pages[0], page(u"好友"_s, Friends)));
    QVERIFY(writeFile(pages[1], page(u"朋友"_s, Friends)));
    const QString noList = dir.filePath(u"none.txt"_s);
    QVERIFY(writeFile(noList, "hello"));

    // The two complete files, and how long a whole run and a run that writes
    // nothing take: the kills fall between the end of the start-up and the end
    // of a whole run.
    QByteArray complete[2];
    microseconds whole {};
    for (int i : { 1, 0 }) {
        const qqf::test::ChildRun run = runChild(
                extractProgram(), formatArguments + QStringList { u"--out"_s, folder, pages[i] },
                withTemporaryFolder);
        QCOMPARE(run.exitCode, 0);
        whole = std::max(whole, run.elapsed);
        complete[i] = readAll(groupFile);
    }
    QVERIFY(complete[0] != complete[1]);
    if (extension == u".xlsx")
        QVERIFY(complete[0].startsWith("PK\x03\x04") && complete[0].size() > Friends);
    else
        QVERIFY(complete[0].count('\n') > Friends);
    const qqf::test::ChildRun idle =
            runChild(extractProgram(), formatArguments + QStringList { u"--out"_s, folder, noList },
                     withTemporaryFolder);
    QCOMPARE(idle.exitCode, 1);
    const microseconds earliest = idle.elapsed / 2;
    const microseconds latest = whole + whole / 10;
    QVERIFY(latest > earliest);

    const quint32 seed = qEnvironmentVariableIsSet("QQFRIENDS_KILL_SEED")
            ? quint32(qEnvironmentVariableIntValue("QQFRIENDS_KILL_SEED"))
            : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("seed %u; whole run %lld us, start-up %lld us", seed, qlonglong(whole.count()),
          qlonglong(idle.elapsed.count()));

    int current = 0; // which complete file is there now
    int kills = 0;
    int finished = 0;
    int leftovers = 0;
    int namedAtKill = 0;
    for (int attempt = 0; kills < Kills && attempt < 4 * Kills; ++attempt) {
        const int next = 1 - current;
        qqf::test::ChildOptions options = withTemporaryFolder;
        options.killAfter =
                microseconds(random.bounded(qint64(earliest.count()), qint64(latest.count())));
        const qqf::test::ChildRun run = runChild(
                extractProgram(), formatArguments + QStringList { u"--out"_s, folder, pages[next] },
                options);
        QVERIFY(run.started);

        const QByteArray now = readAll(groupFile);
        QVERIFY2(now == complete[current] || now == complete[next],
                 qPrintable(u"after a kill at %1 us (seed %2) the file has %3 bytes"_s.arg(
                         QString::number(options.killAfter->count()), QString::number(seed),
                         QString::number(now.size()))));
        if (run.signal == SIGKILL) {
            ++kills;
        } else {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(now, complete[next]);
            ++finished;
        }
        current = now == complete[next] ? next : current;

        // Nothing but the group's file where the friend lists are, or, after
        // a kill, complete files under a temporary name, which a later kill
        // may have kept from being removed.
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
        QVERIFY2(entries.removeOne(groupFileName), qPrintable(entries.join(u" | "_s)));
        if (run.signal == SIGKILL) {
            static const QRegularExpression temporaryName(u"^[A-Za-z0-9]{6}$"_s);
            for (const QString &left : std::as_const(entries)) {
                QVERIFY2(left.startsWith(groupFileName + u'.')
                                 && temporaryName.match(left.mid(groupFileName.size() + 1))
                                            .hasMatch(),
                         qPrintable(left));
                const QByteArray content = readAll(folder + u'/' + left);
                QVERIFY2(content == complete[0] || content == complete[1],
                         qPrintable(u"%1 holds %2 bytes"_s.arg(left).arg(content.size())));
            }
            namedAtKill += int(entries.size());
            entries.clear();
        }
        QVERIFY2(entries.isEmpty(), qPrintable(entries.join(u" | "_s)));
        // A killed run cannot clean up what it had made in the temporary
        // folder; count it and clear it for the next run.
        QDir temporary(temporaryFolder);
        const QStringList left = temporary.entryList(QDir::Files | QDir::Hidden | QDir::System);
        leftovers += int(left.size());
        for (const QString &file : left)
            QFile::remove(temporary.filePath(file));
    }
    qInfo("%d kills, %d whole runs, %d files left in the temporary folder by killed runs, %d "
          "times a complete file stood under a temporary name in the folder",
          kills, finished, leftovers, namedAtKill);
    QCOMPARE(kills, Kills);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { groupFileName });
}

QTEST_GUILESS_MAIN(TestKillWrite)
#include "tst_killwrite.moc"
