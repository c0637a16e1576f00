#include "app/menucommands.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// "帮助内容" finds the help text of a program in a folder of its own (a build,
// a copied folder) and of an installed one (<prefix>/bin with
// <prefix>/share/qqfriends), from wherever the program was started.
class TestHelpFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
};

void TestHelpFile::lookup_data()
{
    // Files to make below a temporary prefix; the program lives in its bin/.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");

    QTest::newRow("beside the program")
            << QStringList { u"bin/readme.txt"_s } << u"bin/readme.txt"_s;
    QTest::newRow("installed") << QStringList { u"share/qqfriends/readme.txt"_s }
                               << u"share/qqfriends/readme.txt"_s;
    QTest::newRow("beside the program comes first")
            << QStringList { u"bin/readme.txt"_s, u"share/qqfriends/readme.txt"_s }
            << u"bin/readme.txt"_s;
    // A message then says which file is missing: the one beside the program.
    QTest::newRow("nowhere") << QStringList {} << u"bin/readme.txt"_s;
    QTest::newRow("data folder without help text")
            << QStringList { u"share/qqfriends/other.txt"_s } << u"bin/readme.txt"_s;
    QTest::newRow("another program's data folder")
            << QStringList { u"share/otherprogram/readme.txt"_s } << u"bin/readme.txt"_s;
    QTest::newRow("a folder named readme.txt beside the program")
            << QStringList { u"bin/readme.txt/x"_s, u"share/qqfriends/readme.txt"_s }
            << u"share/qqfriends/readme.txt"_s;
}

void TestHelpFile::lookup()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(u"bin"_s));
    for (const QString &file : std::as_const(files)) {
        QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
        QVERIFY(qqf::test::writeFile(root.filePath(file), "帮助"));
    }
    const QString bin = root.filePath(u"bin"_s);

    QCOMPARE(qqf::menu::HelpFilePath(bin), root.filePath(expected));

    // From another current folder, and through the menu command.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    qqf::test::Log log;
    qqf::test::FakeDesktop desktop(log);
    qqf::test::FakeMessageBox messages(log);
    qqf::menu::OpenHelp(desktop, messages, bin);
    QVERIFY(QDir::setCurrent(previous));
    const QString shown = QDir::toNativeSeparators(root.filePath(expected));
    if (QFileInfo(root.filePath(expected)).isFile())
        QCOMPARE(log.lines, QStringList { u"text "_s + shown });
    else
        QCOMPARE(log.lines,
                 QStringList { u"message [] 无法打开帮助文字：找不到文件 "_s + shown + u"。"_s });
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
