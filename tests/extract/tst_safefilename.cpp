#include "extract/distinctnames.h"
#include "extract/safefilename.h"
#include "extract/saveformat.h"
#include "tests/support/timebounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestSafeFileName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void hostileNamesLandInsideTheFolder_data() { names_data(); }
    void hostileNamesLandInsideTheFolder();
    void longNamesAreCut();
    void distinctNames_data();
    void distinctNames();
    void distinctNamesInLinearTime_data();
    void distinctNamesInLinearTime();
};

void TestSafeFileName::names_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("file");

    QTest::newRow("Chinese unchanged") << u"我的好友"_s << u"我的好友"_s;
    QTest::newRow("Latin, digits, inner spaces") << u"Class 2024 a"_s << u"Class 2024 a"_s;
    QTest::newRow("full-width brackets unchanged") << u"同学（高中）"_s << u"同学（高中）"_s;
    QTest::newRow("emoji unchanged") << u"家人😀"_s << u"家人😀"_s;
    QTest::newRow("empty stays empty") << u""_s << u""_s;
    QTest::newRow("separators") << u"同事/朋友\\x"_s << u"同事_朋友_x"_s;
    // A dot at the start would hide the file.
    QTest::newRow("parent folders") << u"../../x"_s << u"_._.._x"_s;
    QTest::newRow("backslash parents") << u"..\\..\\x"_s << u"_._.._x"_s;
    QTest::newRow("a system file's path") << u"../../etc/passwd"_s << u"_._.._etc_passwd"_s;
    QTest::newRow("leading dot") << u".hidden"_s << u"_hidden"_s;
    QTest::newRow("drive") << u"C:\\x"_s << u"C__x"_s;
    QTest::newRow("reserved characters") << u"a*b?c\"d<e>f|g:h"_s << u"a_b_c_d_e_f_g_h"_s;
    QTest::newRow("control characters") << u"a\tb\r\nc\u0001"_s << u"a_b__c_"_s;
    // The extension follows them: "abc..xls" is a name every system keeps,
    // and "abc.", "abc " and "abc_" are three files.
    QTest::newRow("dot dot") << u".."_s << u"_."_s;
    QTest::newRow("trailing dot") << u"abc."_s << u"abc."_s;
    QTest::newRow("trailing space") << u"abc "_s << u"abc "_s;
    QTest::newRow("trailing dot and space") << u"abc. "_s << u"abc. "_s;
    QTest::newRow("device") << u"CON"_s << u"_CON"_s;
    QTest::newRow("device any case") << u"nul"_s << u"_nul"_s;
    QTest::newRow("device with extension") << u"NUL.txt"_s << u"_NUL.txt"_s;
    QTest::newRow("numbered device") << u"COM1"_s << u"_COM1"_s;
    QTest::newRow("printer port") << u"lpt9"_s << u"_lpt9"_s;
    QTest::newRow("not a device") << u"CONSOLE"_s << u"CONSOLE"_s;
    QTest::newRow("COM0 is not a device") << u"COM0"_s << u"COM0"_s;
    QTest::newRow("COM superscript one") << u"COM¹"_s << u"_COM¹"_s;
    QTest::newRow("COM superscript three, extension") << u"com³.txt"_s << u"_com³.txt"_s;
    QTest::newRow("LPT superscript two") << u"Lpt²"_s << u"_Lpt²"_s;
    QTest::newRow("console input") << u"CONIN$"_s << u"_CONIN$"_s;
    QTest::newRow("console output, any case, extension") << u"conout$.log"_s << u"_conout$.log"_s;
    QTest::newRow("superscript four is no device") << u"COM⁴"_s << u"COM⁴"_s;
    QTest::newRow("CONIN without dollar is no device") << u"CONIN"_s << u"CONIN"_s;
    QTest::newRow("DEL") << u"a\u007Fb"_s << u"a_b"_s;
    QTest::newRow("C1 controls") << u"a\u0080b\u009Fc"_s << u"a_b_c"_s;
    QTest::newRow("Latin-1 letters stay") << u"Zoë\u00A0Café"_s << u"Zoë\u00A0Café"_s;
    QTest::newRow("right-to-left override") << u"abc\u202Eslx.exe"_s << u"abc_slx.exe"_s;
    QTest::newRow("embeddings and overrides") << u"\u202Aa\u202Bb\u202Cc\u202Dd"_s << u"_a_b_c_d"_s;
    QTest::newRow("isolates") << u"\u2066a\u2067b\u2068c\u2069"_s << u"_a_b_c_"_s;
    QTest::newRow("zero-width spaces") << u"a\u200Bb\u2060e\uFEFF"_s << u"a_b_e_"_s;
    QTest::newRow("joiners stay") << u"a\u200Cb\u200Dc"_s << u"a\u200Cb\u200Dc"_s;
    QTest::newRow("emoji sequence with joiners")
            << u"家人\U0001F468\u200D\U0001F469"_s << u"家人\U0001F468\u200D\U0001F469"_s;
    QTest::newRow("direction marks") << u"\u200Ea\u200F"_s << u"_a_"_s;
    QTest::newRow("lone surrogates")
            << QString(u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00)) << u"a_b_"_s;
}

void TestSafeFileName::names()
{
    QFETCH(QString, group);
    QFETCH(QString, file);
    QCOMPARE(qqf::SafeFileName(group), file);
}

void TestSafeFileName::hostileNamesLandInsideTheFolder()
{
    QFETCH(QString, group);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = qqf::GroupFileIn(folder, group, qqf::SaveFormat::Xls).path;
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.close();
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    if (!group.isEmpty())
        QVERIFY2(!QFileInfo(path).isHidden(), qPrintable(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { u"QQ好友"_s });
}

void TestSafeFileName::longNamesAreCut()
{
    const QString latin(300, u'a');
    QCOMPARE(qqf::SafeFileName(latin).size(), 200);
    const QString chinese(300, u'好');
    // Each 好 takes three bytes, so at most 66 of them (198 bytes) fit, and the size cannot be
    // exactly 200.
    QVERIFY(qqf::SafeFileName(chinese).toUtf8().size() <= 200);
    // A cut never splits a surrogate pair.
    QString emoji;
    for (int i = 0; i < 80; ++i)
        emoji += u"😀"_s;
    // The leading "a" puts the emoji boundaries at 1 + 4n bytes. A cut at byte 200 would fall
    // inside the 50th emoji; 49 whole ones give 197 bytes, and 197 % 4 is 1.
    const QString cut = qqf::SafeFileName(QString(u"a"_s + emoji));
    QVERIFY(!cut.back().isHighSurrogate());
    QCOMPARE(cut.toUtf8().size() % 4, 1);

    QTemporaryDir dir;
    // The cut name also has to leave room for what GroupFileIn adds, or the file system would
    // refuse to create the file.
    QFile file(qqf::GroupFileIn(dir.path(), chinese, qqf::SaveFormat::Xls).path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The files of one walk through the groups: a name given before gets a number,
// which survives the cut to the name's limit.
void TestSafeFileName::distinctNames_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("files");

    const QString same70(70, u'同');
    QTest::newRow("same name, and case aside")
            << QStringList { u"同学"_s, u"同学"_s, u"Team"_s, u"TEAM"_s, u"同学"_s }
            << QStringList { u"同学"_s, u"同学 (2)"_s, u"Team"_s, u"TEAM (2)"_s, u"同学 (3)"_s };
    QTest::newRow("a number taken by a group's own name")
            << QStringList { u"组 (2)"_s, u"组"_s, u"组"_s }
            << QStringList { u"组 (2)"_s, u"组"_s, u"组 (3)"_s };
    // 70 × "同" is 210 bytes: the file name keeps 66 (198 bytes), the
    // numbered one 65 and its number.
    QTest::newRow("alike in their first 200 bytes")
            << QStringList { same70, same70 + u"甲"_s, same70 }
            << QStringList { QString(66, u'同'), QString(65, u'同') + u" (2)"_s,
                             QString(65, u'同') + u" (3)"_s };
    QTest::newRow("ten and more") << QStringList(11, QString(200, u'a'))
                                  << QStringList { QString(200, u'a'),
                                                   QString(196, u'a') + u" (2)"_s,
                                                   QString(196, u'a') + u" (3)"_s,
                                                   QString(196, u'a') + u" (4)"_s,
                                                   QString(196, u'a') + u" (5)"_s,
                                                   QString(196, u'a') + u" (6)"_s,
                                                   QString(196, u'a') + u" (7)"_s,
                                                   QString(196, u'a') + u" (8)"_s,
                                                   QString(196, u'a') + u" (9)"_s,
                                                   QString(195, u'a') + u" (10)"_s,
                                                   QString(195, u'a') + u" (11)"_s };
    // 197 code units: the number leaves room for 196, which would end
    // inside the pair.
    QTest::newRow("never half a pair")
            << QStringList { QString(195, u'a') + u"😀"_s, QString(195, u'a') + u"😀"_s }
            << QStringList { QString(195, u'a') + u"😀"_s, QString(195, u'a') + u" (2)"_s };
}

void TestSafeFileName::distinctNames()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, files);
    qqf::DistinctNames distinct(qqf::CutFileNameFor);
    QStringList given;
    for (const QString &group : groups) {
        given.append(distinct.take(qqf::SafeFileName(group)));
        QVERIFY(given.last().toUtf8().size() <= 200);
    }
    QCOMPARE(given, files);
}

// 20,000 names, the same or alike where the cut leaves them alike, are told
// apart in well under a second.
void TestSafeFileName::distinctNamesInLinearTime_data()
{
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("one name") << QStringList(20000, u"我的好友"_s);
    QStringList alike;
    for (int i = 0; i < 20000; ++i) {
        const QString name = QString(70, u'同') + QString::number(i);
        alike << name << name;
    }
    QTest::newRow("long names alike before the cut, each twice") << alike;
}

void TestSafeFileName::distinctNamesInLinearTime()
{
    QFETCH(QStringList, groups);
    QElapsedTimer timer;
    timer.start();
    qqf::DistinctNames distinct(qqf::CutFileNameFor);
    QSet<QString> given;
    for (const QString &group : groups)
        given.insert(distinct.take(qqf::SafeFileName(group)).toCaseFolded());
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(given.size(), groups.size());
    QVERIFY2(elapsed < qqf::test::LinearTimeBoundMs, qPrintable(QString::number(elapsed)));
}

QTEST_APPLESS_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
