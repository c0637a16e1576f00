// Reading a saved page text: what decodes, what is an error, where it stops.
#include "extract/pagetextfile.h"
#include "tests/support/faildevice.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The encoder puts the byte order mark in front, which is how the reader recognises UTF-16 and
// UTF-32. UTF-16 units are written as they are, so lone surrogates reach the reader.
QByteArray encoded(const QString &text, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

} // namespace

class TestPageTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void limit_data();
    void limit();
    void readErrorIsAnError();
    void readsFromWhereTheInputStands();
};

// Rows with an error expect an empty text: nothing that was decoded before the fault is handed on.
void TestPageTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QString page = u"工具新建组通讯录 😀 a1@qq.com"_s;
    QTest::newRow("UTF-8") << page.toUtf8() << page << QString();
    QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF" + page.toUtf8()) << page << QString();
    // Only the first mark is dropped. The second one is ordinary content and comes through as
    // U+FEFF.
    QTest::newRow("a second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" + page.toUtf8())
                                           << QString(u"\uFEFF"_s + page) << QString();
    QTest::newRow("UTF-16LE") << encoded(page, QStringConverter::Utf16LE) << page << QString();
    QTest::newRow("UTF-16BE") << encoded(page, QStringConverter::Utf16BE) << page << QString();
    QTest::newRow("empty") << QByteArray() << QString() << QString();
    QTest::newRow("one byte") << QByteArray("x") << u"x"_s << QString();
    // Past the first read block, with a character across its end.
    const QString big = QString(1024 * 1024 - 1, u'a') + u"好"_s + QString(10, u'b');
    // 1,048,575 letters leave one byte of the first MiB for 好, which takes three in UTF-8. Its
    // other two bytes come with the next block, so decoding has to keep its state between blocks.
    QTest::newRow("character across a block") << big.toUtf8() << big << QString();
    // 好 has three bytes, and chopping two leaves a lead byte that promises more. That is reported
    // as a cut input, not as an invalid one.
    QTest::newRow("UTF-8 cut in the last character")
            << (page + u"好"_s).toUtf8().chopped(2) << QString()
            << u"输入在一个 UTF-8 字符的中间结束，可能不完整。"_s;
    QTest::newRow("UTF-8 cut in a four-byte character")
            << (page + u"😀"_s).toUtf8().chopped(1) << QString()
            << u"输入在一个 UTF-8 字符的中间结束，可能不完整。"_s;
    // C4 opens a two-byte UTF-8 sequence, but E3 is no continuation byte, so this is invalid and
    // not merely cut short.
    QTest::newRow("GBK bytes")
            << QByteArray("\xC4\xE3\xBA\xC3") << QString()
            << u"输入不是有效的 UTF-8 文本：需要 UTF-8 编码（可带字节序标记），或带字节序标记的 UTF-16 编码。"_s;
    QTest::newRow("UTF-16 odd bytes")
            << QByteArray(encoded(page, QStringConverter::Utf16LE) + 'a') << QString()
            << u"输入在一个 UTF-16 字符的中间结束（字节数是奇数），可能不完整。"_s;
    // Positions count from 1 in UTF-16 units without the mark. The emoji in the page counts as
    // two, as it does in page.size().
    QTest::newRow("UTF-16 lone high surrogate at the end")
            << encoded(page + QChar(0xD83D), QStringConverter::Utf16LE) << QString()
            << u"输入中第 %1 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本。"_s.arg(
                       page.size() + 1);
    QTest::newRow("UTF-16 lone low surrogate first")
            << encoded(QChar(0xDE00) + page, QStringConverter::Utf16BE) << QString()
            << u"输入中第 1 个 UTF-16 单元是不成对的代理项，不是有效的 UTF-16 文本。"_s;
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE. The longer one has to be
    // tested first, or this input would be read as UTF-16 full of NUL characters.
    QTest::newRow("UTF-32LE")
            << encoded(page, QStringConverter::Utf32LE) << QString()
            << u"输入是 UTF-32 编码（有 UTF-32 的字节序标记），无法读取：请存为 UTF-8 或 UTF-16。"_s;
    QTest::newRow("UTF-32BE")
            << encoded(page, QStringConverter::Utf32BE) << QString()
            << u"输入是 UTF-32 编码（有 UTF-32 的字节序标记），无法读取：请存为 UTF-8 或 UTF-16。"_s;
}

void TestPageTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, error);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const qqf::PageText read = qqf::ReadPageText(buffer);
    QCOMPARE(read.error, error);
    QCOMPARE(read.text, text);
    // The decoder for bytes already in memory must accept and refuse the same inputs as the
    // reader.
    QCOMPARE(qqf::DecodePageText(bytes).has_value(), error.isEmpty());
}

void TestPageTextFile::limit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");

    QTest::newRow("just at the limit") << qint64(3 * 1024 * 1024) << true;
    QTest::newRow("one byte over") << qint64(3 * 1024 * 1024 + 1) << false;
    QTest::newRow("far over") << qint64(10 * 1024 * 1024) << false;
}

void TestPageTextFile::limit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);

    QByteArray bytes(size, 'a');
    // Both kinds of device are needed: a file can tell its size and position, a pipe can't, so the
    // limit must also hold by counting what was read.
    for (const bool sequential : { false, true }) {
        qqf::test::FailDevice pipe(size + 1, bytes, 64 * 1024);
        QBuffer file(&bytes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The cast gives both branches the type QIODevice&. The two device classes have no common
        // type that the conditional could find by itself.
        QIODevice &input = sequential ? static_cast<QIODevice &>(pipe) : file;
        const qqf::PageText page = qqf::ReadPageText(input, 3 * 1024 * 1024);
        if (read) {
            QVERIFY(page.error.isEmpty());
            QCOMPARE(page.text.size(), size);
        } else {
            QCOMPARE(
                    page.error,
                    u"输入超过了 3 MiB 的上限：页面文本最多 3 MiB，没有读完，也没有写入任何文件。"_s);
            QVERIFY(page.text.isEmpty());
            // Reading stopped just past the limit.
            QCOMPARE(sequential ? pipe.consumed() : input.pos(), 3 * 1024 * 1024 + 1);
        }
    }
    // The limit that applies by default is 1 GiB. The 3 MiB above are passed in to keep the test
    // small.
    QCOMPARE(qqf::PageTextLimit, qint64(1) << 30);
}

void TestPageTextFile::readErrorIsAnError()
{
    // A failure part way through is no end of the input: nothing of it is used.
    const QByteArray bytes =
            u"工具新建组通讯录QQ网友(1)组姓名↓邮箱↓张三111@qq.com李四222@qq.com"_s.toUtf8();
    // The failures come before the first byte, after the three bytes of 工, and within the last
    // suffix, where "@q" has been read. The bytes up to each point are valid UTF-8, so only the
    // device's error tells the failure from a normal end.
    for (const qint64 failAt : { qint64(0), qint64(3), bytes.size() - 5 }) {
        qqf::test::FailDevice input(failAt, bytes);
        const qqf::PageText page = qqf::ReadPageText(input);
        QCOMPARE(page.error, u"读取输入时出错：Input/output error"_s);
        QVERIFY(page.text.isEmpty());
    }
}

void TestPageTextFile::readsFromWhereTheInputStands()
{
    QByteArray bytes = "skip" + u"好友"_s.toUtf8();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // Skips the four bytes of "skip". The reader must neither rewind nor include them.
    QVERIFY(buffer.seek(4));
    QCOMPARE(qqf::ReadPageText(buffer).text, u"好友"_s);
}

QTEST_GUILESS_MAIN(TestPageTextFile)
#include "tst_pagetextfile.moc"
