// The names downloads are offered under: what a server suggests, cleaned as
// group file names are, and short enough for the file system while Qt
// WebEngine writes the file (with ".download" after its name) and after.

#include "app/downloadname.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

QString repeated(const QString &part, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// Whether a file of that name can be made in `folder`.
bool canCreate(const QTemporaryDir &folder, const QString &name)
{
    QFile file(folder.filePath(name));
    const bool made = file.open(QIODevice::WriteOnly);
    file.remove();
    return made;
}

} // namespace

class TestDownloadName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleaned_data();
    void cleaned();
    void longNamesShortened_data();
    void longNamesShortened();
};

void TestDownloadName::cleaned_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("offered");

    QTest::newRow("ordinary name") << u"附件 1.txt"_s << u"附件 1.txt"_s;
    QTest::newRow("no extension") << u"README"_s << u"README"_s;
    QTest::newRow("dots inside") << u"报告.2024.final.pdf"_s << u"报告.2024.final.pdf"_s;
    // Shown as "invexe.txt" by anything that honours the override.
    QTest::newRow("right-to-left override") << u"inv\u202Etxt.exe"_s << u"inv_txt.exe"_s;
    QTest::newRow("override in the extension") << u"a.e\u202Exe"_s << u"a.e_xe"_s;
    QTest::newRow("characters Windows refuses") << u"a:b|c?.doc"_s << u"a_b_c_.doc"_s;
    QTest::newRow("device name") << u"con.txt"_s << u"_con.txt"_s;
}

void TestDownloadName::cleaned()
{
    QFETCH(QString, suggested);
    QFETCH(QString, offered);
    QCOMPARE(qqf::DownloadFileName(suggested), offered);
}

void TestDownloadName::longNamesShortened_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("extension");

    // 86 Chinese characters and ".txt" make 262 bytes.
    QTest::newRow("Chinese") << repeated(u"长"_s, 86) + u".txt"_s << u".txt"_s;
    QTest::newRow("Latin") << repeated(u"report-"_s, 40) + u".xlsx"_s << u".xlsx"_s;
    QTest::newRow("long extension")
            << repeated(u"报"_s, 80) + u".说明文档说明文档说明文档说明文档"_s
            << u".说明文档说明文档说明文档说明文档"_s;
    // Four bytes a character, two UTF-16 units, with a modifier each.
    QTest::newRow("emoji with skin tones") << repeated(u"👍🏽"_s, 41) + u".png"_s << u".png"_s;
    // What follows the last dot is no extension here: the name is cut at its end.
    QTest::newRow("a dot and a long text")
            << u"通知."_s + repeated(u"这是一段很长的说明"_s, 12) << QString();
}

void TestDownloadName::longNamesShortened()
{
    QFETCH(QString, suggested);
    QFETCH(QString, extension);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY2(!canCreate(folder, suggested), "the suggested name should be too long already");

    const QString offered = qqf::DownloadFileName(suggested);
    QVERIFY(offered.endsWith(extension));
    // The start of the suggested name, cut where a character ends.
    const QString stem = offered.chopped(extension.size());
    QVERIFY(stem.size() > 20);
    QVERIFY(suggested.startsWith(stem));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, suggested);
    characters.setPosition(stem.size());
    QVERIFY(characters.isAtBoundary());
    // The file and the one Qt WebEngine writes first both fit the file system.
    QVERIFY2(canCreate(folder, offered), qPrintable(offered));
    QVERIFY2(canCreate(folder, offered + u".download"_s), qPrintable(offered));
}

QTEST_GUILESS_MAIN(TestDownloadName)

#include "tst_downloadname.moc"
