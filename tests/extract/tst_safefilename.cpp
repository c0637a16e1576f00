/*
 * Checks how a group's name becomes a file name, first as text and then by creating real files in
 * a temporary folder. One table serves both: names() compares the string SafeFileName returns, and
 * hostileNamesLandInsideTheFolder() sends the same rows through GroupFileIn and looks at where the
 * file ends up. Length is tested apart, since the limit counts UTF-8 bytes, not characters.
 */
#include "extract/safefilename.h"
#include "extract/saveformat.h"

#include <QDir>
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
    // Qt Test finds a table by the function's name plus _data, so this forwards to the shared one:
    // a row added to names_data() is tried on disk too.
    void hostileNamesLandInsideTheFolder_data() { names_data(); }
    void hostileNamesLandInsideTheFolder();
    void longNamesAreCut();
};

void TestSafeFileName::names_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("file");

    QTest::newRow("Chinese unchanged") << u"我的好友"_s << u"我的好友"_s;
    QTest::newRow("Latin, digits, inner spaces") << u"Class 2024 a"_s << u"Class 2024 a"_s;
    QTest::newRow("full-width brackets unchanged") << u"同学（高中）"_s << u"同学（高中）"_s;
    QTest::newRow("emoji unchanged") << u"家人😀"_s << u"家人😀"_s;
    // The disk test runs this row as well, so GroupFileIn must still make a usable file name from
    // an empty group.
    QTest::newRow("empty stays empty") << u""_s << u""_s;
    QTest::newRow("separators") << u"同事/朋友\\x"_s << u"同事_朋友_x"_s;
    QTest::newRow("parent folders") << u"../../x"_s << u".._.._x"_s;
    QTest::newRow("backslash parents") << u"..\\..\\x"_s << u".._.._x"_s;
    QTest::newRow("drive") << u"C:\\x"_s << u"C__x"_s;
    QTest::newRow("reserved characters") << u"a*b?c\"d<e>f|g:h"_s << u"a_b_c_d_e_f_g_h"_s;
    // Replacement is one for one and runs are not merged: CR LF gives two underscores.
    QTest::newRow("control characters") << u"a\tb\r\nc\u0001"_s << u"a_b__c_"_s;
    // The extension follows them: "abc..xls" is a name every system keeps,
    // and "abc.", "abc " and "abc_" are three files.
    QTest::newRow("dot dot") << u".."_s << u".."_s;
    QTest::newRow("trailing dot") << u"abc."_s << u"abc."_s;
    QTest::newRow("trailing space") << u"abc "_s << u"abc "_s;
    QTest::newRow("trailing dot and space") << u"abc. "_s << u"abc. "_s;
    // A device name keeps its letters and case and gets an underscore in front. In "NUL.txt" the
    // part before the dot decides.
    QTest::newRow("device") << u"CON"_s << u"_CON"_s;
    QTest::newRow("device any case") << u"nul"_s << u"_nul"_s;
    QTest::newRow("device with extension") << u"NUL.txt"_s << u"_NUL.txt"_s;
    QTest::newRow("numbered device") << u"COM1"_s << u"_COM1"_s;
    QTest::newRow("printer port") << u"lpt9"_s << u"_lpt9"_s;
    QTest::newRow("not a device") << u"CONSOLE"_s << u"CONSOLE"_s;
    QTest::newRow("COM0 is not a device") << u"COM0"_s << u"COM0"_s;
    // Windows takes the superscripts ¹, ² and ³ for port digits, but not ⁴, which has its own row
    // below.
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
    // Shown with the override in effect, this name would read "abcexe.xls" and hide its real
    // extension.
    QTest::newRow("right-to-left override") << u"abc\u202Eslx.exe"_s << u"abc_slx.exe"_s;
    QTest::newRow("embeddings and overrides") << u"\u202Aa\u202Bb\u202Cc\u202Dd"_s << u"_a_b_c_d"_s;
    QTest::newRow("isolates") << u"\u2066a\u2067b\u2068c\u2069"_s << u"_a_b_c_"_s;
    QTest::newRow("zero-width spaces") << u"a\u200Bb\u2060e\uFEFF"_s << u"a_b_e_"_s;
    // U+200C and U+200D shape some scripts and bind emoji sequences, so they stay although they
    // are invisible.
    QTest::newRow("joiners stay") << u"a\u200Cb\u200Dc"_s << u"a\u200Cb\u200Dc"_s;
    QTest::newRow("emoji sequence with joiners")
            << u"家人\U0001F468\u200D\U0001F469"_s << u"家人\U0001F468\u200D\U0001F469"_s;
    QTest::newRow("direction marks") << u"\u200Ea\u200F"_s << u"_a_"_s;
    // Built from single QChars because half a pair has no valid UTF-8 form.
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
    // The target is one level below the temporary folder, so that a name climbing out of it would
    // show up in the parent's listing.
    const QString folder = dir.filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = qqf::GroupFileIn(folder, group, qqf::SaveFormat::Xls).path;
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.close();
    // Hidden is needed on Unix, where a result such as ".._.._x" starts with a dot and would not
    // be counted.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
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

QTEST_APPLESS_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
