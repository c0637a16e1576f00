#include "extract/friendsfolder.h"
#include "tests/support/tempappfolders.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Where the friend lists go: beside a program in a folder of its own, in the
// documents for an installed one (whose folder, /usr/bin, root could write)
// and wherever the folder beside the program can't be made.
class TestFriendsFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
};

void TestFriendsFolder::choice_data()
{
    // Folders and files to make below a temporary root before the call.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    // Whether the folder beside the program exists afterwards.
    QTest::addColumn<bool>("besideProgram");

    QTest::newRow("folder of its own")
            << QStringList { u"app"_s } << QStringList {} << u"app"_s << u"app/QQ好友"_s << true;
    QTest::newRow("installed") << QStringList { u"usr/bin"_s, u"usr/share/qqfriends"_s, u"home"_s }
                               << QStringList {} << u"usr/bin"_s << u"home/Documents/QQ好友"_s
                               << false;
    QTest::newRow("installed, lists there before")
            << QStringList { u"usr/bin"_s, u"usr/share/qqfriends"_s, u"home/Documents/QQ好友"_s }
            << QStringList { u"home/Documents/QQ好友/同学.xls"_s } << u"usr/bin"_s
            << u"home/Documents/QQ好友"_s << false;
    // Another program's data folder does not make this one installed.
    QTest::newRow("beside other programs")
            << QStringList { u"usr/bin"_s, u"usr/share/otherprogram"_s } << QStringList {}
            << u"usr/bin"_s << u"usr/bin/QQ好友"_s << true;
    QTest::newRow("folder beside the program can't be made")
            << QStringList { u"home"_s } << QStringList { u"app"_s } << u"app"_s
            << u"home/Documents/QQ好友"_s << false;
    // Neither can be made: the error that follows names the folder the user
    // would look in.
    QTest::newRow("nothing can be made") << QStringList {} << QStringList { u"app"_s, u"home"_s }
                                         << u"app"_s << u"app/QQ好友"_s << false;
    QTest::newRow("installed, nothing can be made")
            << QStringList { u"usr/bin"_s, u"usr/share/qqfriends"_s } << QStringList { u"home"_s }
            << u"usr/bin"_s << u"home/Documents/QQ好友"_s << false;
}

void TestFriendsFolder::choice()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QFETCH(bool, besideProgram);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    for (const QString &folder : std::as_const(folders))
        QVERIFY(root.mkpath(folder));
    // A file where a folder would have to be stops the folder from being made.
    for (const QString &file : std::as_const(files))
        QVERIFY(qqf::test::writeFile(root.filePath(file), "x"));

    // The program in <root>/<program>, the documents in <root>/home/Documents.
    const qqf::test::TempAppFolders appFolders(root.filePath(program),
                                               root.filePath(u"home/Documents"_s));
    const QString chosen = qqf::EnsureFriendsFolder(appFolders);
    QCOMPARE(chosen, root.filePath(expected));
    QCOMPARE(QFileInfo(root.filePath(program + u"/QQ好友"_s)).isDir(), besideProgram);
    for (const QString &file : std::as_const(files))
        QVERIFY(QFileInfo::exists(root.filePath(file)));
}

QTEST_GUILESS_MAIN(TestFriendsFolder)
#include "tst_friendsfolder.moc"
