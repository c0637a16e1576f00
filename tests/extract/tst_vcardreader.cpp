// The vCard reader on the shapes clients write.

#include "extract/vcardreader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestVCardReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsCard_data();
    void readsCard();
    void malformedCardsAreSkipped_data();
    void malformedCardsAreSkipped();
};

void TestVCardReader::readsCard_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QStringList>("categories");

    QTest::newRow("3.0, CRLF")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nEMAIL;TYPE=INTERNET:1@qq.com\r\n"
               "END:VCARD\r\n"_ba
            << u"张三"_s << QStringList { u"1@qq.com"_s } << QStringList();
    QTest::newRow("LF alone, lower-case names")
            << "begin:vcard\nversion:4.0\nfn:Tom\nemail:2@qq.com\nend:vcard\n"_ba << u"Tom"_s
            << QStringList { u"2@qq.com"_s } << QStringList();
    QTest::newRow("folded inside a UTF-8 character")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xe7\x8e\x8b\xe5\r\n \xb0\x8f\xe6\x98\x8e\r\n"
               "EMAIL:3@q\r\n\tq.com\r\nEND:VCARD\r\n"_ba
            << u"王小明"_s << QStringList { u"3@qq.com"_s } << QStringList();
    QTest::newRow("escapes")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Doe\\, John\\; Jr\\nII\\\\\r\nEND:VCARD\r\n"_ba
            << u"Doe, John; Jr\nII\\"_s << QStringList() << QStringList();
    QTest::newRow("2.1 QUOTED-PRINTABLE, soft breaks, GBK")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=GBK;ENCODING=QUOTED-PRINTABLE:=D5=C5;=C8=FD=\r\n"
               "=CB=C4;;;\r\nEMAIL;INTERNET;PREF:4@qq.com\r\nEND:VCARD\r\n"_ba
            << u"张三四"_s << QStringList { u"4@qq.com"_s } << QStringList();
    QTest::newRow("bare QUOTED-PRINTABLE, UTF-8")
            << "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;QUOTED-PRINTABLE;CHARSET=UTF-8:=E6=9D=8E=\r\n"
               "=E5=9B=9B\r\nEND:VCARD\r\n"_ba
            << u"李四"_s << QStringList() << QStringList();
    QTest::newRow("empty FN: the nickname")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nNICKNAME:,小名,大名\r\nN:张;三;;;\r\n"
               "END:VCARD\r\n"_ba
            << u"小名"_s << QStringList() << QStringList();
    QTest::newRow("N alone, Han joined without a space")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:张;三;;;\r\nEND:VCARD\r\n"_ba << u"张三"_s
            << QStringList() << QStringList();
    QTest::newRow("N alone, Latin joined with a space")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;John;;Dr.;\r\nEND:VCARD\r\n"_ba
            << u"Doe John Dr."_s << QStringList() << QStringList();
    QTest::newRow("every EMAIL, grouped, mailto, categories escaped")
            << "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:多\r\nitem1.EMAIL;TYPE=\"work,pref\":a@b.c\r\n"
               "EMAIL:mailto:5@qq.com\r\nEMAIL:\r\nCATEGORIES:同学,A\\,B,,同学\r\nEND:VCARD\r\n"_ba
            << u"多"_s << QStringList { u"a@b.c"_s, u"5@qq.com"_s }
            << QStringList { u"同学"_s, u"A,B"_s };
}

void TestVCardReader::readsCard()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QStringList, emails);
    QFETCH(QStringList, categories);
    const qqf::VCardReading read = qqf::ReadVCards(text);
    QCOMPARE(read.malformed, 0);
    QCOMPARE(read.cards.size(), 1);
    QCOMPARE(qqf::ContactName(read.cards.first()), name);
    QCOMPARE(read.cards.first().emails, emails);
    QCOMPARE(read.cards.first().categories, categories);
}

void TestVCardReader::malformedCardsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("malformed");
    QTest::addColumn<QStringList>("members"); // of the group card, if one

    const QByteArray good = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:好\r\nEND:VCARD\r\n";
    QTest::newRow("no END, then a good card") << "BEGIN:VCARD\r\nFN:断\r\n"_ba + good
                                              << QStringList { u"好"_s } << 1 << QStringList();
    QTest::newRow("a line that is no property")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:坏\r\nno colon here\r\nEND:VCARD\r\n"_ba + good
            << QStringList { u"好"_s } << 1 << QStringList();
    QTest::newRow("cut off at the end")
            << good + "BEGIN:VCARD\r\nFN:半"_ba << QStringList { u"好"_s } << 1 << QStringList();
    QTest::newRow("text between cards is no card")
            << "garbage\r\n"_ba + good + "\r\n\r\nmore\r\n"_ba << QStringList { u"好"_s } << 0
            << QStringList();
    QTest::newRow("KIND:group")
            << "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:队\r\nMEMBER:urn:uuid:a\r\n"
               "MEMBER:mailto:1@qq.com\r\nEND:VCARD\r\n"_ba
            << QStringList { u"队"_s } << 0
            << QStringList { u"urn:uuid:a"_s, u"mailto:1@qq.com"_s };
    QTest::newRow("X-ADDRESSBOOKSERVER-KIND:group")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nX-ADDRESSBOOKSERVER-KIND:group\r\nFN:旧\r\n"
               "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:b\r\nEND:VCARD\r\n"_ba
            << QStringList { u"旧"_s } << 0 << QStringList { u"urn:uuid:b"_s };
}

void TestVCardReader::malformedCardsAreSkipped()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(int, malformed);
    QFETCH(QStringList, members);
    const qqf::VCardReading read = qqf::ReadVCards(text);
    QCOMPARE(read.malformed, malformed);
    QStringList got;
    for (const qqf::VCardContact &card : read.cards)
        got.append(qqf::ContactName(card));
    QCOMPARE(got, names);
    QCOMPARE(read.cards.first().group, !members.isEmpty());
    QCOMPARE(read.cards.first().members, members);
}

QTEST_GUILESS_MAIN(TestVCardReader)
#include "tst_vcardreader.moc"
