// The CardDAV export against real servers on 127.0.0.1: Radicale over TLS
// with a test authority that only this process trusts, and Xandikos; the
// failures against servers that misbehave on purpose.

#include "carddavservers.h"
#include "extract/carddavexport.h"
#include "extract/vcardreader.h"
#include "platform/ansicodec.h"
#include "platform/qt/carddavclient.h"
#include "tests/support/fakeeventpump.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using qqf::test::SeedBook;
using qqf::test::SeedCard;

namespace {

constexpr auto User = "10001";
constexpr auto Code = "abcdefghijklmnop";

// What the export must write: the lines "name TAB address" of each group.
using Expected = QMap<QString, QStringList>;

struct Seed
{
    QList<SeedBook> books;
    Expected groups;
    QStringList leftOut; // contacts without a QQ address, named in the summary
};

QByteArray card(const QByteArray &uid, const QByteArray &body, const QByteArray &version = "3.0")
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

Seed makeSeed(int generated)
{
    Seed seed;
    SeedBook main { u"contacts"_s, u"我的联系人"_s, {} };
    SeedBook work { u"work"_s, u"工作"_s, {} };
    const auto add = [](SeedBook &book, const QByteArray &uid, const QByteArray &text) {
        book.cards.append({ QString::fromLatin1(uid) + u".vcf", text });
    };
    const auto expect = [&seed](const QString &group, const QString &name, int number) {
        seed.groups[group].append(name + u'\t' + QString::number(number) + u"@qq.com");
    };

    // A folded name (a fold inside a character can't travel in XML: the
    // reader's own test has it).
    add(main, "s1",
        card("s1", "FN:\xe7\x8e\x8b\r\n \xe5\xb0\x8f\xe6\x98\x8e\r\nEMAIL:20000001@qq.com\r\n"));
    expect(u"篮球队"_s, u"王小明"_s, 20000001);
    // A QUOTED-PRINTABLE name, no FN (Radicale refuses soft breaks: the
    // reader's own test has them).
    add(main, "s2",
        card("s2",
             "FN:\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E6=9D=8E;=E5=9B=9B=E4=BA=94;;;\r\n"
             "EMAIL;TYPE=INTERNET:20000002@qq.com\r\n",
             "2.1"));
    expect(u"篮球队"_s, u"李四五"_s, 20000002);
    // LF line ends, an escaped comma, in a category.
    add(main, "s3",
        "BEGIN:VCARD\nVERSION:3.0\nUID:s3\nFN:Doe\\, John\nN:Doe;John;;;\n"
        "EMAIL:20000003@qq.com\nCATEGORIES:同学\nEND:VCARD\n");
    expect(u"同学"_s, u"Doe, John"_s, 20000003);
    // An empty FN: the nickname names it.
    add(main, "s4", card("s4", "FN:\r\nNICKNAME:小名\r\nEMAIL:20000004@qq.com\r\n"));
    expect(u"未分组"_s, u"小名"_s, 20000004);
    // Several addresses, the QQ one second; a member by address.
    add(main, "s6",
        card("s6",
             "FN:多邮箱\r\nEMAIL;TYPE=WORK:duo@example.com\r\nitem1.EMAIL;TYPE=HOME:"
             "20000006@QQ.com\r\n"));
    expect(u"篮球队"_s, u"多邮箱"_s, 20000006);
    // No QQ address, in a category; no address at all, in no group.
    add(main, "s8", card("s8", "FN:外人\r\nEMAIL:wairen@example.com\r\nCATEGORIES:同学\r\n"));
    add(main, "s9", card("s9", "FN:无邮箱\r\nTEL:123\r\n"));
    seed.leftOut = { u"外人"_s, u"无邮箱"_s };
    // Group cards of vCard 4.0 and of Apple's servers.
    add(main, "g1",
        card("g1",
             "KIND:group\r\nFN:篮球队\r\nMEMBER:urn:uuid:s1\r\nMEMBER:urn:uuid:s2\r\n"
             "MEMBER:mailto:20000006@qq.com\r\n",
             "4.0"));
    add(main, "g2",
        card("g2",
             "X-ADDRESSBOOKSERVER-KIND:group\r\nFN:旧同事\r\nN:旧同事;;;;\r\n"
             "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:gen-5\r\n"
             "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:gen-6\r\n"));

    for (int i = 0; i < generated; ++i) {
        const QByteArray uid = "gen-" + QByteArray::number(i);
        const int number = 30000000 + i;
        const QString name = u"好友"_s + QString::number(i);
        QStringList categories;
        switch (i % 4) {
        case 0:
            categories = { u"同学"_s };
            break;
        case 1:
            categories = { u"同事"_s, u"家人"_s };
            break;
        case 3:
            categories = { u"家人"_s };
            break;
        }
        const bool atWork = i % 10 == 9;
        QByteArray body = "FN:" + name.toUtf8() + "\r\nN:;" + name.toUtf8()
                + ";;;\r\nEMAIL:" + QByteArray::number(number) + "@qq.com\r\n";
        if (!categories.isEmpty())
            body += "CATEGORIES:" + categories.join(u',').toUtf8() + "\r\n";
        add(atWork ? work : main, uid, card(uid, body));
        for (const QString &category : categories)
            expect(category, name, number);
        if (atWork)
            expect(u"工作"_s, name, number);
        if (categories.isEmpty() && !atWork && i != 5 && i != 6)
            expect(u"未分组"_s, name, number);
        if (i == 5 || i == 6)
            expect(u"旧同事"_s, name, number);
    }
    seed.books = { main, work };
    return seed;
}

class Watcher final : public qqf::CardDavWatcher
{
public:
    explicit Watcher(bool cancelAfterFirstBook = false) : m_cancel(cancelAfterFirstBook) { }
    void readingCards(qsizetype cards, const QString &) override
    {
        last = cards;
        m_cancelled = m_cancel;
    }
    bool cancelled() const override { return m_cancelled; }
    qsizetype last = 0;

private:
    bool m_cancel;
    bool m_cancelled = false;
};

// The groups written into `folder`: one text file a group, or the one
// contacts file whose cards carry their group as the category.
Expected readBack(const QString &folder, qqf::SaveFormat format)
{
    Expected found;
    const QDir dir(folder);
    if (format == qqf::SaveFormat::Vcf) {
        QFile file(dir.filePath(u"全部分组.vcf"_s));
        if (!file.open(QIODevice::ReadOnly))
            return found;
        const qqf::VCardReading read = qqf::ReadVCards(file.readAll());
        for (const qqf::VCardContact &contact : read.cards)
            for (const QString &category : contact.categories)
                found[category].append(contact.formattedName + u'\t' + contact.emails.value(0));
    } else {
        const QStringList files = dir.entryList({ u"*.xls"_s }, QDir::Files);
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringDecoder gb18030("GB18030");
            QStringList lines = QString(gb18030.decode(file.readAll())).split(u"\r\n"_s);
            if (lines.last().isEmpty())
                lines.removeLast();
            found[QFileInfo(name).completeBaseName()] = lines;
        }
    }
    for (QStringList &lines : found)
        lines.sort();
    return found;
}

// A server of a few lines that answers every request with `answer` and then
// says nothing more, the connection left open.
class CannedServer
{
public:
    explicit CannedServer(QByteArray answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write(m_answer);
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    QByteArray m_answer;
};

// A server that knows no addressbook-query: the cards come by their
// addresses, a hundred at a time. It keeps how many each multiget asked for.
class MultigetOnlyServer
{
public:
    static constexpr int Cards = 150;

    MultigetOnlyServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    answer(socket, *buffer);
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QList<int> batches;

private:
    void answer(QTcpSocket *socket, QByteArray &buffer)
    {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.first(headEnd);
        static const QRegularExpression lengthHeader(u"(?i)\ncontent-length: *(\\d+)"_s);
        const QRegularExpressionMatch length = lengthHeader.match(QString::fromLatin1(head));
        const qsizetype bodyLength = length.hasMatch() ? length.captured(1).toLongLong() : 0;
        if (buffer.size() < headEnd + 4 + bodyLength)
            return;
        const QByteArray body = buffer.sliced(headEnd + 4, bodyLength);
        buffer.remove(0, headEnd + 4 + bodyLength);
        const bool depth0 = head.contains("\r\nDepth: 0");
        QByteArray status = "207 Multi-Status";
        QByteArray xml = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
                         "xmlns:C=\"urn:ietf:params:xml:ns:carddav\">";
        const auto collection = [&xml] {
            xml += "<D:response><D:href>/book/</D:href><D:propstat><D:prop><D:resourcetype>"
                   "<D:collection/><C:addressbook/></D:resourcetype><D:displayname>旧服务器"
                   "</D:displayname></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                   "</D:response>";
        };
        if (head.startsWith("PROPFIND") && depth0) {
            collection();
        } else if (head.startsWith("PROPFIND")) {
            collection();
            for (int i = 0; i < Cards; ++i)
                xml += "<D:response><D:href>/book/c" + QByteArray::number(i)
                        + ".vcf</D:href><D:propstat><D:prop><D:resourcetype/><D:getetag>\"1\""
                          "</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
                          "</D:propstat></D:response>";
        } else if (body.contains("addressbook-multiget")) {
            static const QRegularExpression href(u"<D:href>/book/c(\\d+)\\.vcf</D:href>"_s);
            int asked = 0;
            for (const QRegularExpressionMatch &m : href.globalMatch(QString::fromUtf8(body))) {
                ++asked;
                const QByteArray n = m.captured(1).toLatin1();
                xml += "<D:response><D:href>/book/c" + n
                        + ".vcf</D:href><D:propstat><D:prop><C:address-data>BEGIN:VCARD\r\n"
                          "VERSION:3.0\r\nFN:旧友"
                        + n + "\r\nEMAIL:" + QByteArray::number(40000000 + n.toInt())
                        + "@qq.com\r\nEND:VCARD\r\n</C:address-data></D:prop>"
                          "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
            }
            batches.append(asked);
        } else {
            status = "501 Not Implemented";
            xml.clear();
        }
        if (!xml.isEmpty())
            xml += "</D:multistatus>";
        socket->write("HTTP/1.1 " + status
                      + "\r\nContent-Type: application/xml\r\n"
                        "Content-Length: "
                      + QByteArray::number(xml.size()) + "\r\n\r\n" + xml);
    }

    QTcpServer m_server;
};

} // namespace

class TestCardDav : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exportsEverySeededFriend_data();
    void exportsEverySeededFriend();
    void failures_data();
    void failures();
    void cancelledWritesNothing();
    void multigetWhereTheQueryIsRefused();
    void commandLine();

private:
    qqf::CardDavExportResult exportFrom(const QString &url, const QString &code,
                                        const QString &folder, qqf::SaveFormat format,
                                        qqf::CardDavLimits limits = {});

    QTemporaryDir m_dir;
    std::unique_ptr<qqf::test::TestCertificates> m_certificates;
    std::unique_ptr<qqf::test::CardDavServer> m_radicale;
    std::unique_ptr<qqf::test::CardDavServer> m_xandikos;
    std::unique_ptr<qqf::test::CardDavServer> m_otherName;
    Seed m_seed;
};

void TestCardDav::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir().mkpath(m_dir.filePath(u"ca"_s));
    m_certificates = std::make_unique<qqf::test::TestCertificates>(m_dir.filePath(u"ca"_s));
    QVERIFY(m_certificates->ok());
    m_seed = makeSeed(2000);
    m_radicale = qqf::test::CardDavServer::radicale(
            m_dir.filePath(u"radicale"_s), QString::fromLatin1(User), QString::fromLatin1(Code),
            m_seed.books, m_certificates->serverCert(), m_certificates->serverKey());
    QVERIFY2(m_radicale->error().isEmpty(), qPrintable(m_radicale->error()));
    m_xandikos = qqf::test::CardDavServer::xandikos(m_dir.filePath(u"xandikos"_s), m_seed.books);
    QVERIFY2(m_xandikos->error().isEmpty(), qPrintable(m_xandikos->error()));
    m_otherName = qqf::test::CardDavServer::radicale(
            m_dir.filePath(u"othername"_s), QString::fromLatin1(User), QString::fromLatin1(Code),
            {}, m_certificates->otherCert(), m_certificates->otherKey());
    QVERIFY2(m_otherName->error().isEmpty(), qPrintable(m_otherName->error()));
    for (QStringList &lines : m_seed.groups)
        lines.sort();
}

qqf::CardDavExportResult TestCardDav::exportFrom(const QString &url, const QString &code,
                                                 const QString &folder, qqf::SaveFormat format,
                                                 qqf::CardDavLimits limits)
{
    qqf::QtCardDavClient client(limits);
    // The test's authority is trusted here alone, not by the system.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificate(m_certificates->authority());
    client.setSslConfiguration(ssl);
    Watcher watcher;
    qqf::test::FakeEventPump events;
    return qqf::ExportContacts(client, { QUrl(url), QString::fromLatin1(User), code }, watcher,
                               folder, format, qqf::SystemAnsiCodec(), &events);
}

void TestCardDav::exportsEverySeededFriend_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<qqf::SaveFormat>("format");
    QTest::newRow("Radicale over TLS, a file a group") << u"radicale"_s << qqf::SaveFormat::Xls;
    QTest::newRow("Xandikos, the one contacts file") << u"xandikos"_s << qqf::SaveFormat::Vcf;
}

void TestCardDav::exportsEverySeededFriend()
{
    QFETCH(QString, server);
    QFETCH(qqf::SaveFormat, format);
    const QString url = server == u"radicale" ? u"https://127.0.0.1:%1/"_s.arg(m_radicale->port())
                                              : u"http://127.0.0.1:%1/"_s.arg(m_xandikos->port());
    QTemporaryDir out;
    const qqf::CardDavExportResult result =
            exportFrom(url, QString::fromLatin1(Code), out.path(), format);
    QCOMPARE(result.failure, qqf::CardDavReading::Failure::None);
    QCOMPARE(result.outcome, qqf::CardDavExportResult::Outcome::Saved);
    QCOMPARE(readBack(out.path(), format), m_seed.groups);
    for (const QString &name : std::as_const(m_seed.leftOut))
        QVERIFY2(result.message.contains(name), qPrintable(result.message));
    QVERIFY2(result.message.startsWith(u"提取完毕！共 7 个分组"_s), qPrintable(result.message));
}

void TestCardDav::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong code") << u"https://127.0.0.1:%1/"_s.arg(m_radicale->port())
                                << u"wrongcodewrongco"_s
                                << u"QQ号码或授权码不正确，请检查后重试。"_s;
    QTest::newRow("certificate for another name")
            << u"https://127.0.0.1:%1/"_s.arg(m_otherName->port()) << QString::fromLatin1(Code)
            << u"服务器的证书没有通过检查，已停止。原因："_s;
    QTest::newRow("refused") << u"https://127.0.0.1:%1/"_s.arg(qqf::test::freePort())
                             << QString::fromLatin1(Code)
                             << u"服务器拒绝了连接。请检查服务器地址和端口。"_s;
    QTest::newRow("stalls mid-answer") << u"stall"_s << QString::fromLatin1(Code)
                                       << u"服务器 1 秒没有响应，已停止。请稍后重试。"_s;
    QTest::newRow("redirect to another host")
            << u"redirect"_s << QString::fromLatin1(Code)
            << u"服务器把请求转到了另一台主机“localhost”，为安全起见没有跟随。"_s;
    // The limits made small, against Xandikos and its 2,000 contacts.
    QTest::newRow("answers past the size limit") << u"toolarge"_s << QString::fromLatin1(Code)
                                                 << u"服务器的回答超过了 200 MB，已停止。"_s;
    QTest::newRow("more cards than the limit") << u"toomany"_s << QString::fromLatin1(Code)
                                               << u"通讯录超过 100000 位联系人，已停止。"_s;
    QTest::newRow("not CardDAV")
            << u"notfound"_s << QString::fromLatin1(Code)
            << u"这个地址不是 CardDAV 通讯录服务，没有找到通讯录。请检查服务器地址。"_s;
}

void TestCardDav::failures()
{
    QFETCH(QString, url);
    QFETCH(QString, code);
    QFETCH(QString, message);
    std::unique_ptr<CannedServer> canned;
    if (url == u"stall")
        canned = std::make_unique<CannedServer>(
                "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                "Content-Length: 100000\r\n\r\n<?xml version=\"1.0\"?><D:multistatus "
                "xmlns:D=\"DAV:\"><D:response>"_ba);
    else if (url == u"redirect")
        canned = std::make_unique<CannedServer>(
                "HTTP/1.1 301 Moved Permanently\r\nLocation: http://localhost:1/dav/\r\n"
                "Content-Length: 0\r\n\r\n"_ba);
    else if (url == u"notfound")
        canned = std::make_unique<CannedServer>(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"_ba);
    if (canned)
        url = u"http://127.0.0.1:%1/"_s.arg(canned->port());

    QTemporaryDir out;
    qqf::CardDavLimits limits;
    limits.stall = std::chrono::seconds(1);
    if (url == u"toolarge") {
        url = u"http://127.0.0.1:%1/"_s.arg(m_xandikos->port());
        limits.bytes = 100000;
    } else if (url == u"toomany") {
        url = u"http://127.0.0.1:%1/"_s.arg(m_xandikos->port());
        limits.cards = 1000;
    }
    const qqf::CardDavExportResult result =
            exportFrom(url, code, out.path(), qqf::SaveFormat::Xls, limits);
    QCOMPARE(result.outcome, qqf::CardDavExportResult::Outcome::Failed);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QVERIFY(!result.message.contains(code) || code.isEmpty());
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestCardDav::multigetWhereTheQueryIsRefused()
{
    MultigetOnlyServer server;
    QTemporaryDir out;
    const qqf::CardDavExportResult result =
            exportFrom(u"http://127.0.0.1:%1/book/"_s.arg(server.port()), QString::fromLatin1(Code),
                       out.path(), qqf::SaveFormat::Xls);
    QVERIFY2(result.outcome == qqf::CardDavExportResult::Outcome::Saved,
             qPrintable(result.message + u" batches "_s + QString::number(server.batches.size())));
    QCOMPARE(server.batches, (QList<int> { 100, 50 }));
    QStringList expected;
    for (int i = 0; i < MultigetOnlyServer::Cards; ++i)
        expected.append(u"旧友%1\t%2@qq.com"_s.arg(i).arg(40000000 + i));
    expected.sort();
    QCOMPARE(readBack(out.path(), qqf::SaveFormat::Xls), (Expected { { u"未分组"_s, expected } }));
}

// Called off once the first address book is read: nothing is written.
void TestCardDav::cancelledWritesNothing()
{
    QTemporaryDir out;
    qqf::QtCardDavClient client;
    Watcher watcher(true);
    qqf::test::FakeEventPump events;
    const qqf::CardDavExportResult result = qqf::ExportContacts(
            client,
            { QUrl(u"http://127.0.0.1:%1/"_s.arg(m_xandikos->port())), QString::fromLatin1(User),
              QString::fromLatin1(Code) },
            watcher, out.path(), qqf::SaveFormat::Xlsx, qqf::SystemAnsiCodec(), &events);
    QVERIFY(watcher.last > 0);
    QCOMPARE(result.outcome, qqf::CardDavExportResult::Outcome::Cancelled);
    QCOMPARE(result.message, u"已取消，没有保存任何文件。"_s);
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The command line reads the code from the environment, never from its
// arguments, and writes the same files.
void TestCardDav::commandLine()
{
    QTemporaryDir out;
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QQFRIENDS_CARDDAV_CODE"_s, QString::fromLatin1(Code));
    tool.setProcessEnvironment(environment);
    tool.setStandardInputFile(QProcess::nullDevice());
    const QStringList arguments { u"--carddav"_s, u"http://127.0.0.1:%1/"_s.arg(m_xandikos->port()),
                                  u"--user"_s,    QString::fromLatin1(User),
                                  u"--out"_s,     out.path() };
    tool.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), arguments);
    QVERIFY(tool.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(tool.readAllStandardError());
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(errors.contains(u"外人"_s), qPrintable(errors));
    const QStringList paths =
            QString::fromLocal8Bit(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(paths.size(), m_seed.groups.size());
    QCOMPARE(readBack(out.path(), qqf::SaveFormat::Xls), m_seed.groups);

    // Without the code, and no terminal to ask on: nothing is read.
    QProcess without;
    environment.remove(u"QQFRIENDS_CARDDAV_CODE"_s);
    without.setProcessEnvironment(environment);
    without.setStandardInputFile(QProcess::nullDevice());
    without.start(QStringLiteral(QQFRIENDS_EXTRACT_BIN), arguments);
    QVERIFY(without.waitForFinished(60000));
    QCOMPARE(without.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestCardDav)
#include "tst_carddav.moc"
