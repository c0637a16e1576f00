// Which addresses belong to the mail service and stay in the program's
// browser: the front page's host and the listed domains with their subdomains.

#include "app/mailservicescope.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestMailService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the two slots by name: contains() runs once for each row that contains_data()
    // adds.
    void contains_data();
    void contains();
};

void TestMailService::contains_data()
{
    // Names and types here must match the QFETCH lines in contains(), which look the columns up at
    // run time.
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("domains");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("inside");

    const QString qqHome = u"https://mail.qq.com"_s;
    const QStringList qq { u"qq.com"_s };
    QTest::newRow("front page") << qqHome << qq << u"https://mail.qq.com/cgi-bin/frame_html?sid=x"_s
                                << true;
    QTest::newRow("sign-in subdomain")
            << qqHome << qq << u"https://xui.ptlogin2.qq.com/cgi-bin/xlogin"_s << true;
    QTest::newRow("the domain itself") << qqHome << qq << u"http://qq.com/"_s << true;
    QTest::newRow("letter case and closing dot")
            << qqHome << qq << u"https://RES.Mail.QQ.com./x"_s << true;
    QTest::newRow("other port") << qqHome << qq << u"https://mail.qq.com:8443/"_s << true;
    QTest::newRow("another host") << qqHome << qq << u"https://www.example.com/"_s << false;
    // "evilqq.com" ends with the text "qq.com" but has no dot before it, so a plain suffix
    // comparison would wrongly give true.
    QTest::newRow("name that ends like the domain")
            << qqHome << qq << u"https://evilqq.com/"_s << false;
    QTest::newRow("domain inside another name")
            << qqHome << qq << u"https://qq.com.evil.example/"_s << false;
    // Everything before the @ is user information; the host of this address is evil.example.
    QTest::newRow("user part that names the domain")
            << qqHome << qq << u"https://qq.com@evil.example/"_s << false;
    // The host equals the front page's, so only the scheme can rule this address out.
    QTest::newRow("not the web") << qqHome << qq << u"ftp://mail.qq.com/"_s << false;
    QTest::newRow("local file") << qqHome << qq << u"file:///etc/passwd"_s << false;
    QTest::newRow("no address") << qqHome << qq << QString() << false;
    // The stand-in service of the tests: its host alone, its port aside.
    QTest::newRow("stand-in's own host")
            << u"http://127.0.0.1:4711"_s << qq << u"http://127.0.0.1:9/x"_s << true;
    // This host ends with ".127.0.0.1", so applying the subdomain rule to the home would accept
    // it.
    QTest::newRow("stand-in's home is no domain")
            << u"http://127.0.0.1:4711"_s << qq << u"http://1.127.0.0.1/"_s << false;
    // Neither address has a host, and two empty hosts must not count as a match.
    QTest::newRow("blank home, blank address")
            << u"about:blank"_s << qq << u"about:blank"_s << false;
    // The host lies below mail.qq.com, yet without a listed domain the home admits no subdomains.
    QTest::newRow("no domains") << qqHome << QStringList() << u"https://res.mail.qq.com/"_s
                                << false;
    // Every string ends with an empty one, so an empty entry taken literally could let any host
    // in.
    QTest::newRow("empty domain in the list") << qqHome << QStringList { QString(), u" "_s }
                                              << u"https://www.example.com/"_s << false;
    QTest::newRow("second domain") << qqHome << QStringList { u"qq.com"_s, u"qqmail.com"_s }
                                   << u"https://rescdn.qqmail.com/"_s << true;
}

void TestMailService::contains()
{
    QFETCH(QString, home);
    QFETCH(QStringList, domains);
    QFETCH(QString, address);
    QFETCH(bool, inside);

    const qqf::MailServiceScope scope(home, domains);
    QCOMPARE(scope.contains(QUrl(address)), inside);
}

QTEST_GUILESS_MAIN(TestMailService)

#include "tst_mailservicescope.moc"
