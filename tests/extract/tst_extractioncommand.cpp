#include "extract/extractioncommand.h"
#include "platform/ansicodec.h"
#include "platform/textbox.h"
#include "tests/support/fakebrowser.h"
#include "tests/support/fakeclipboard.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/fakeprogressbar.h"
#include "tests/support/fakestatusbar.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using qqf::ExtractionOutcome;
using qqf::SaveFormat;

namespace {

using qqf::test::FakeBrowser;
using qqf::test::FakeClipboard;
using qqf::test::FakeEventPump;
using qqf::test::FakeMessageBox;
using qqf::test::FakeProgressBar;
using qqf::test::FakeStatusBar;
using qqf::test::Log;
using qqf::test::readAll;
using qqf::test::writeFile;

// Copied text in which everything runs together with no separators. The toolbar words come first,
// then the heading QQ网友(2)我的好友, then the column titles, then nickname, number and @qq.com for each
// friend. The group name is what lies between the closing parenthesis and 姓名.
const QString ListPage =
        u"工具新建组通讯录QQ网友(2)我的好友姓名↓邮箱↓张三111@qq.com李四222@qq.com"_s;

// The completion message, written out in full.
QString completion(const QString &group, const QString &folder)
{
    // The group argument must be the name as written to disk, so a/b is passed as a_b, and a vCard
    // file is passed with its extension. The line breaks in the message are bare \r.
    return u"提取完毕！以好友分组名称“"_s + group + u"”保存到了“"_s
            + QDir::toNativeSeparators(folder)
            + u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。\r如果你要提取其他分组中的好友，请点击右侧“QQ好友”下面的分组名称调出好友列表，然后直接点击“第二步：提取好友”按钮！"_s;
}

const QString FocusHint =
        u"请在调出的好友列表最上方分组名称右面空白处点击一下，然后再次点击“提取好友”按钮！"_s;
const QString NoListGuide =
        u"没有在页面上找到好友列表。\r请按照下面步骤调出你的QQ好友：\r"
        u"首先，点击左侧导航栏中的“通讯录”。点击后右侧会出现一个新的导航栏。\r"
        u"然后，在右侧出现的导航栏中找到“QQ好友”，点击其下方你要提取的好友所在分组，如“我的好友”。\r"
        u"完成以上操作后，点击软件工具栏“第二步：提取好友”。"_s;
const QString CheckboxHint = u"不要勾选复选框。请取消勾选后再次点击“提取好友”按钮！"_s;
const QString GroupHint =
        u"请先点击“QQ好友”下面的分组名称调出好友列表，然后再次点击“第二步：提取好友”按钮！"_s;
const QString AskGroupName =
        u"没有在页面上找到好友分组的名称。请输入分组名称，好友将保存到以它命名的文件中："_s;

// What the later layout's list frame gives when copied: no list toolbar.
const QString LaterLayoutText =
        u"搜索全部联系人\n新建组通讯录\n全部(0)\n其他联系人\n历史联系人(0)\nQQ好友\n我的好友(3)\n"
        "我的好友\n姓名↓邮箱\n张三12345678@qq.com\nTom87654321@qq.com\n(无姓名)11223344@qq.com"_s;

// "name|address|address" a row.
qqf::PageList pageList(const QStringList &rows, const QString &heading = {},
                       const QString &openGroup = {})
{
    qqf::PageList list;
    for (const QString &text : rows) {
        QStringList parts = text.split(u'|');
        // split() returns at least one part even for an empty string, so taking the first never
        // runs on an empty list.
        const QString name = parts.takeFirst();
        list.rows.append({ name, parts });
    }
    list.heading = heading;
    list.openGroup = openGroup;
    // The panel flag follows from the open group here. A test that needs the panel without an open
    // group has to set the flag itself.
    list.groupPanel = !openGroup.isEmpty();
    list.title = u"页面标题"_s;
    return list;
}

// A code page that holds Latin-1 alone, as a non-Chinese Windows would have
// one: anything else is written as '?' and counted.
class Latin1Encoder final : public qqf::AnsiEncoder
{
public:
    QByteArray encode(QStringView text) override
    {
        QByteArray bytes;
        for (const QChar c : text) {
            // The count goes by UTF-16 unit, so a character outside the basic plane would count
            // twice and give two question marks.
            if (c.unicode() > 0xFF)
                ++m_replaced;
            bytes += c.unicode() > 0xFF ? '?' : char(c.unicode());
        }
        return bytes;
    }
    qsizetype replacedCount() const override { return m_replaced; }

private:
    // Adds up over all encode() calls on one encoder, so text written in pieces still gives one
    // total.
    qsizetype m_replaced = 0;
};

class Latin1Codec final : public qqf::AnsiCodec
{
public:
    // A fresh encoder for each request makes the replaced count start at zero.
    std::unique_ptr<qqf::AnsiEncoder> encoder() const override
    {
        return std::make_unique<Latin1Encoder>();
    }
    QString decode(QByteArrayView bytes) const override { return QString::fromLatin1(bytes); }
};

} // namespace

class TestExtractionCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void savesListInOrder();
    void markers_data();
    void markers();
    void noGroupNameWritesNothing_data();
    void noGroupNameWritesNothing();
    void earlierHeadingStillRemoved();
    void emptyGroupMessageShowsNameShort_data();
    void emptyGroupMessageShowsNameShort();
    void mergingNamesAreToldApart();
    void failedWriteIsNotReportedAsSuccess();
    void hostileGroupNameStaysInFolder();
    void secondRunWhileWritingIsHeldBack();
    void repeatedExtractionReplacesFile();
    void replacedCharactersAreReported();
    void listReadFromThePage();
    void readListGroupName_data();
    void readListGroupName();
    void readListLeftOutRows_data();
    void readListLeftOutRows();
    void readListInOtherFormats();
    void readListShortOfStatedCount_data();
    void readListShortOfStatedCount();
    void readListCancelled();
    void nothingReadLeavesHints_data();
    void nothingReadLeavesHints();
    void drawnRowsTellNameFromNumber_data();
    void drawnRowsTellNameFromNumber();
    void emptyGroupWritesNothing_data();
    void emptyGroupWritesNothing();

private:
    // Keeps only the outcome. Tests that need the whole result call the command directly.
    ExtractionOutcome run() { return m_command->run().outcome; }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // Shared by the fakes. Tests empty it by assignment between two runs, which leaves the fakes
    // attached to the same object.
    Log m_log;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeBrowser> m_browser;
    std::unique_ptr<FakeStatusBar> m_status;
    std::unique_ptr<FakeProgressBar> m_progress;
    std::unique_ptr<FakeMessageBox> m_messages;
    FakeEventPump m_events;
    qqf::PlainTextBox m_heading;
    qqf::PlainTextBox m_name;
    std::unique_ptr<qqf::ExtractionCommand> m_command;
};

void TestExtractionCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(m_folder));
    m_log = {};
    m_clipboard = std::make_unique<FakeClipboard>(m_log);
    m_browser = std::make_unique<FakeBrowser>(m_log, m_clipboard.get());
    m_status = std::make_unique<FakeStatusBar>(m_log);
    m_progress = std::make_unique<FakeProgressBar>(&m_log, 39);
    m_messages = std::make_unique<FakeMessageBox>(m_log);
    m_events = {};
    m_heading.setText({});
    m_name.setText({});
    m_command = std::make_unique<qqf::ExtractionCommand>(
            qqf::ExtractionHost { *m_browser, *m_status, *m_progress, *m_clipboard, *m_messages,
                                  m_events, qqf::SystemAnsiCodec(), m_heading, m_name });
    m_command->setFriendsFolder(m_folder);
}

// Runs after failed tests too, and drops the command while the fakes it was built over are still
// alive.
void TestExtractionCommand::cleanup()
{
    m_command.reset();
}

void TestExtractionCommand::savesListInOrder()
{
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(m_log.lines,
             (QStringList { u"status 提取好友"_s, u"clear"_s, u"exec SelectAll"_s, u"exec copy"_s,
                            u"exec Unselect"_s, u"wait"_s, u"read list"_s, u"progress 100"_s,
                            u"status 提取完成"_s,
                            u"message [提示] "_s + completion(u"我的好友"_s, m_folder), u"stop"_s,
                            u"status 准备提取"_s, u"progress 0"_s }));
    QCOMPARE(readAll(m_folder + u"/我的好友.xls"_s),
             QByteArray("\xD5\xC5\xC8\xFD\t111@qq.com\r\n\xC0\xEE\xCB\xC4\t222@qq.com\r\n\t\r\n"));
    QCOMPARE(m_name.text(), u"我的好友"_s);
    QCOMPARE(m_heading.text(), u"QQ网友(2)我的好友"_s);
}

void TestExtractionCommand::markers_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("list wins over both hints")
            << ListPage + u"全部写信添加到通讯录"_s << int(ExtractionOutcome::Saved) << QString();
    QTest::newRow("focus hint") << u"收件箱 全部 通讯录"_s << int(ExtractionOutcome::FocusHint)
                                << FocusHint;
    QTest::newRow("both hints: focus only")
            << u"写信添加到通讯录 全部"_s << int(ExtractionOutcome::FocusHint) << FocusHint;
    QTest::newRow("checkbox hint") << u"写信添加到通讯录姓名↓邮箱↓"_s
                                   << int(ExtractionOutcome::CheckboxHint) << CheckboxHint;
    // A page without a list, as the inbox: what to open, in step one's words.
    QTest::newRow("no marker") << u"QQ邮箱首页"_s << int(ExtractionOutcome::NoList) << NoListGuide;
    QTest::newRow("empty page") << u""_s << int(ExtractionOutcome::NoList) << NoListGuide;
    QTest::newRow("nothing copied") << QString() << int(ExtractionOutcome::NoList) << NoListGuide;
}

void TestExtractionCommand::markers()
{
    QFETCH(QString, pageText);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    m_browser->pageText = pageText;
    QCOMPARE(int(run()), outcome);
    // The checks below describe a run that saved nothing. A saved run shows the completion message
    // and resets the bar, which savesListInOrder() covers.
    if (outcome == int(ExtractionOutcome::Saved))
        return;
    const QStringList messages = m_log.lines.filter(u"message"_s);
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        // No title: the message box shows the application title.
        QCOMPARE(messages, QStringList { u"message [] "_s + message });
    }
    // After a hint the status is not reset and the bar keeps its starting value, unlike after a
    // save.
    QCOMPARE(m_status->statusText(), u"提取好友"_s);
    QCOMPARE(m_progress->value(), 39.0f);
    QVERIFY(QDir(m_folder).isEmpty());
}

void TestExtractionCommand::noGroupNameWritesNothing_data()
{
    QTest::addColumn<QString>("pageText");

    QTest::newRow("no name marker") << u"工具新建组通讯录姓名↓邮箱↓王五333@qq.com"_s;
    // An empty name is no name, not a file named ".xls".
    QTest::newRow("member count and no name")
            << u"工具新建组通讯录QQ网友(6)姓名↓邮箱↓王五333@qq.com"_s;
    // The parenthesis is directly followed by 姓名, which leaves an empty name, even though there is
    // text before the count.
    QTest::newRow("nothing after the last parenthesis")
            << u"工具新建组通讯录QQ网友A(1)姓名↓邮箱↓王五333@qq.com"_s;
}

void TestExtractionCommand::noGroupNameWritesNothing()
{
    QFETCH(QString, pageText);
    // An earlier extraction left its name; this page has none of its own.
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    const QByteArray earlier = readAll(m_folder + u"/我的好友.xls"_s);

    // Without this, the first run's completion message and final status would be counted for the
    // second run.
    m_log = {};
    m_browser->pageText = pageText;
    QCOMPARE(run(), ExtractionOutcome::NoGroupName);
    QCOMPARE(readAll(m_folder + u"/我的好友.xls"_s), earlier);
    // Hidden files are listed as well, since a file named just ".xls" would be hidden on systems
    // that hide names with a leading dot.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
             QStringList { u"我的好友.xls"_s });
    const QStringList messages = m_log.lines.filter(u"message"_s);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(u"没有找到好友分组的名称"_s));
    QVERIFY(!m_log.lines.contains(u"status 提取完成"_s));
}

void TestExtractionCommand::earlierHeadingStillRemoved()
{
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::Saved);

    // Nothing follows this page's toolbar, so it gives no heading of its own:
    // the first page's heading still goes from the text, and stays kept.
    m_browser->pageText =
            u"QQ网友(1)新组姓名↓邮箱↓QQ网友(2)我的好友赵六444@qq.com工具新建组通讯录"_s;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    // The kept heading QQ网友(2)我的好友 is cut out of the middle of the text. What stood before it,
    // this page's own heading and column titles, stays in front of 赵六 in the first row, and the
    // toolbar words behind the last address become a row without a number.
    QCOMPARE(
            readAll(m_folder + u"/新组.xls"_s),
            QByteArray(
                    "QQ\xCD\xF8\xD3\xD1(1)\xD0\xC2\xD7\xE9\xD0\xD5\xC3\xFB\xA1\xFD\xD3\xCA\xCF\xE4\xA1\xFD"
                    "\xD5\xD4\xC1\xF9\t444@qq.com\r\n"
                    "\xB9\xA4\xBE\xDF\xD0\xC2\xBD\xA8\xD7\xE9\xCD\xA8\xD1\xB6\xC2\xBC\t\r\n"));
    QCOMPARE(m_command->groupHeading(), u"QQ网友(2)我的好友"_s);
    QCOMPARE(m_command->groupName(), u"新组"_s);
    QCOMPARE(m_heading.text(), u"QQ网友(2)我的好友"_s);
    QCOMPARE(m_name.text(), u"新组"_s);
}

void TestExtractionCommand::failedWriteIsNotReportedAsSuccess()
{
    // Removing the folder is what makes the write fail. The last check shows that the command does
    // not create it again.
    QVERIFY(QDir(m_folder).removeRecursively());
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::NotSaved);
    const QStringList messages = m_log.lines.filter(u"message"_s);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(u"message [] 好友列表没有保存到“"_s
                                         + QDir::toNativeSeparators(m_folder)),
             qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(u"”。\r原因：文件夹“"_s + QDir::toNativeSeparators(m_folder)
                                       + u"”不存在。"_s),
             qPrintable(messages.first()));
    QVERIFY(!m_log.lines.contains(u"status 提取完成"_s));
    QVERIFY(!m_log.lines.contains(u"progress 100"_s));
    QCOMPARE(m_status->statusText(), u"提取好友"_s);
    QVERIFY(!QFileInfo::exists(m_folder));
}

void TestExtractionCommand::hostileGroupNameStaysInFolder()
{
    m_browser->pageText = u"工具新建组通讯录QQ网友(1)../../x姓名↓邮箱↓a1@qq.com"_s;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
             QStringList { u"_._.._x.xls"_s });
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList { u"QQ好友"_s });
    QVERIFY(m_log.lines.contains(u"message [提示] "_s + completion(u"_._.._x"_s, m_folder)));
}

void TestExtractionCommand::mergingNamesAreToldApart()
{
    // "a/b" and "a_b" share a file; each message names the file as written.
    m_browser->pageText = u"工具新建组通讯录QQ网友(1)a/b姓名↓邮箱↓甲1@qq.com"_s;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QVERIFY(m_log.lines.contains(u"message [提示] "_s + completion(u"a_b"_s, m_folder)));
    m_log = {};
    m_browser->pageText = u"工具新建组通讯录QQ网友(1)a_b姓名↓邮箱↓乙2@qq.com"_s;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QVERIFY(m_log.lines.contains(u"message [提示] "_s + completion(u"a_b"_s, m_folder)));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList { u"a_b.xls"_s });
    QVERIFY(readAll(m_folder + u"/a_b.xls"_s).contains("\t2@qq.com"));
}

void TestExtractionCommand::secondRunWhileWritingIsHeldBack()
{
    m_browser->pageText = ListPage;
    QList<ExtractionOutcome> nested;
    // Stands in for a second click that arrives while events are being processed. Each nested run
    // has to return Busy at once, without logging anything.
    m_events.onEvents = [&] { nested.append(m_command->run().outcome); };
    QCOMPARE(run(), ExtractionOutcome::Saved);
    // Without this check the next comparison would also pass if events were never processed, since
    // both lists would be empty.
    QVERIFY(m_events.calls > 0);
    QCOMPARE(nested, QList<ExtractionOutcome>(m_events.calls, ExtractionOutcome::Busy));
    // The nested clicks changed nothing: one extraction's log, in order.
    QCOMPARE(m_log.lines.count(u"status 提取好友"_s), 1);
    QCOMPARE(m_log.lines.last(), u"progress 0"_s);
    QVERIFY(!m_command->isRunning());
}

void TestExtractionCommand::repeatedExtractionReplacesFile()
{
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    m_browser->pageText = u"工具新建组通讯录QQ网友(1)我的好友姓名↓邮箱↓a1@qq.com"_s;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(readAll(m_folder + u"/我的好友.xls"_s), QByteArray("a\t1@qq.com\r\n\t\r\n"));
}

void TestExtractionCommand::replacedCharactersAreReported()
{
    // Four characters of the two nicknames have no form in the code page.
    const Latin1Codec latin1;
    // A second command over the same fakes, differing only in its code page. The codec is declared
    // before it and so outlives it.
    qqf::ExtractionCommand command(qqf::ExtractionHost { *m_browser, *m_status, *m_progress,
                                                         *m_clipboard, *m_messages, m_events,
                                                         latin1, m_heading, m_name });
    command.setFriendsFolder(m_folder);
    m_browser->pageText = ListPage;
    QCOMPARE(command.run().outcome, ExtractionOutcome::Saved);
    const QStringList messages = m_log.lines.filter(u"message"_s);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first(),
             u"message [提示] "_s + completion(u"我的好友"_s, m_folder)
                     + u"\r注意：有 4 个字符无法用本机的 ANSI 编码写入文件，已替换为“?”。"_s);

    // Where every character has its form, the message says nothing more.
    m_log = {};
    // run() uses the command from init(), which has the system code page.
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(m_log.lines.filter(u"message"_s),
             QStringList { u"message [提示] "_s + completion(u"我的好友"_s, m_folder) });
}

void TestExtractionCommand::listReadFromThePage()
{
    // The copied text is the later layout's: the list is read from the page,
    // whose bar shows how far, and one line a friend is written.
    m_browser->pageText = LaterLayoutText;
    m_browser->pageList = pageList({ u"张三|12345678@qq.com"_s, u"Tom|87654321@qq.com (2)"_s,
                                     u"(无姓名)|11223344@qq.com"_s },
                                   u"我的好友"_s, u"我的好友(3)"_s);
    // These values reach the bar in order while the list is being read, which places them between
    // "read list" and the progress of saving.
    m_browser->readProgress = { 20, 70 };
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(m_log.lines,
             (QStringList { u"status 提取好友"_s, u"clear"_s, u"exec SelectAll"_s, u"exec copy"_s,
                            u"exec Unselect"_s, u"wait"_s, u"read list"_s, u"progress 20"_s,
                            u"progress 70"_s, u"progress 33"_s, u"progress 100"_s,
                            u"progress 100"_s, u"status 提取完成"_s,
                            u"message [提示] "_s + completion(u"我的好友"_s, m_folder), u"stop"_s,
                            u"status 准备提取"_s, u"progress 0"_s }));
    // The trailing " (2)" is dropped from Tom's address, and the placeholder (无姓名) becomes an
    // empty nickname. Unlike the text path, no empty row ends the file.
    QCOMPARE(readAll(m_folder + u"/我的好友.xls"_s),
             QByteArray("\xD5\xC5\xC8\xFD\t12345678@qq.com\r\nTom\t87654321@qq.com\r\n"
                        "\t11223344@qq.com\r\n"));
    QCOMPARE(m_name.text(), u"我的好友"_s);
    // The text path's heading is the text path's alone.
    QCOMPARE(m_heading.text(), QString());
}

void TestExtractionCommand::readListGroupName_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("openGroup");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("file"); // empty: nothing written
    QTest::addColumn<bool>("asked");

    QTest::newRow("heading") << u"同学"_s << u"同事(3)"_s << std::optional<QString>()
                             << u"同学.xls"_s << false;
    QTest::newRow("open group") << QString() << u"同事(3)"_s << std::optional<QString>()
                                << u"同事.xls"_s << false;
    QTest::newRow("asked, answered")
            << QString() << QString() << std::optional<QString>(u" 老同学 "_s) << u"老同学.xls"_s
            << true;
    QTest::newRow("asked, a name that leaves the folder")
            << QString() << QString() << std::optional<QString>(u"../x"_s) << u"_._x.xls"_s << true;
    QTest::newRow("asked, cancelled")
            << QString() << QString() << std::optional<QString>() << QString() << true;
    QTest::newRow("asked, left empty")
            << QString() << QString() << std::optional<QString>(u"  "_s) << QString() << true;
}

void TestExtractionCommand::readListGroupName()
{
    QFETCH(QString, heading);
    QFETCH(QString, openGroup);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, file);
    QFETCH(bool, asked);

    // An earlier group's name must not name this list.
    m_browser->pageText = ListPage;
    QCOMPARE(run(), ExtractionOutcome::Saved);
    // Removed so that the folder listing below shows only what the second run wrote.
    QVERIFY(QFile::remove(m_folder + u"/我的好友.xls"_s));
    m_log = {};

    m_browser->pageText = u"QQ邮箱"_s;
    m_browser->pageList = pageList({ u"甲|1@qq.com"_s }, heading, openGroup);
    m_messages->answer = answer;
    const qqf::ExtractionResult result = m_command->run();
    // The page title set by pageList() is passed along with the question. When a heading or an
    // open group gives the name, nothing may be asked.
    QCOMPARE(m_log.lines.filter(u"ask"_s),
             asked ? QStringList { u"ask [] "_s + AskGroupName + u" | 页面标题"_s }
                   : QStringList());
    if (file.isEmpty()) {
        QCOMPARE(result.outcome, ExtractionOutcome::NoGroupName);
        // The user has just declined to give a name, so no further message follows, and the name
        // box keeps the earlier group.
        QVERIFY(m_log.lines.filter(u"message"_s).isEmpty());
        QVERIFY(QDir(m_folder).isEmpty());
        QCOMPARE(m_name.text(), u"我的好友"_s);
        return;
    }
    QCOMPARE(result.outcome, ExtractionOutcome::Saved);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList { file });
    QCOMPARE(readAll(m_folder + u'/' + file), QByteArray("\xBC\xD7\t1@qq.com\r\n"));
}

void TestExtractionCommand::readListLeftOutRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("notes"); // after the completion message, or the whole message

    QTest::newRow("left out, named")
            << QStringList { u"甲|1@qq.com"_s, u"Ann|ann@qq.com"_s, u"|bob@163.com"_s } << true
            << int(ExtractionOutcome::Saved)
            << u"\r注意：2 位好友没有QQ号码的邮箱，未提取：Ann、bob@163.com"_s;
    // One row that can be saved and twelve that cannot: the note counts all 12 but names only the
    // first ten, then ends in 等.
    QStringList many { u"甲|1@qq.com"_s };
    for (int i = 1; i <= 12; ++i)
        many.append(u"友%1|f%1@163.com"_s.arg(i));
    QTest::newRow("ten names at most")
            << many << true << int(ExtractionOutcome::Saved)
            << u"\r注意：12 位好友没有QQ号码的邮箱，未提取：友1、友2、友3、友4、友5、友6、友7、友8、友9、友10等"_s;
    // An incomplete reading adds a second note after the first. It counts the 2 friends saved, not
    // the 3 rows read.
    QTest::newRow("reading stopped at its bound")
            << QStringList { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s, u"Ann|ann@qq.com"_s } << false
            << int(ExtractionOutcome::Saved)
            << u"\r注意：1 位好友没有QQ号码的邮箱，未提取：Ann\r注意：好友列表太长，没有读完，只保存了读到的 2 位好友。"_s;
    // With no row to save, no file is written, and the note becomes the whole message, shown
    // without a title.
    QTest::newRow("none has a QQ number's address")
            << QStringList { u"Ann|ann@qq.com"_s, u"Bob|bob@163.com"_s } << true
            << int(ExtractionOutcome::NoQqAddress)
            << u"2 位好友没有QQ号码的邮箱，未提取：Ann、Bob\r好友列表没有保存。"_s;
}

void TestExtractionCommand::readListLeftOutRows()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, complete);
    QFETCH(int, outcome);
    QFETCH(QString, notes);

    // Nothing was copied, so the result can come only from the rows read from the page.
    m_browser->pageText = QString();
    m_browser->pageList = pageList(rows, u"我的好友"_s);
    m_browser->pageList.complete = complete;
    QCOMPARE(int(run()), outcome);
    const QStringList messages = m_log.lines.filter(u"message"_s);
    if (outcome == int(ExtractionOutcome::Saved)) {
        QCOMPARE(
                messages,
                QStringList { u"message [提示] "_s + completion(u"我的好友"_s, m_folder) + notes });
        // Only the start is compared, because the rows of test data save different numbers of
        // friends, though 甲 comes first in each.
        QVERIFY(readAll(m_folder + u"/我的好友.xls"_s).startsWith("\xBC\xD7\t1@qq.com\r\n"));
    } else {
        QCOMPARE(messages, QStringList { u"message [] "_s + notes });
        QVERIFY(QDir(m_folder).isEmpty());
        QCOMPARE(m_progress->value(), 39.0f);
    }
}

void TestExtractionCommand::readListInOtherFormats()
{
    m_browser->pageText = QString();
    m_browser->pageList =
            pageList({ u"张 三|12345678@qq.com"_s, u"(无姓名)|5@qq.com"_s }, u"我的好友"_s);
    // The format changes the extension, and the completion message then names the file with it,
    // whereas for .xls it gives the group name alone.
    m_command->setSaveFormat(qqf::SaveFormat::Vcf);
    QCOMPARE(run(), ExtractionOutcome::Saved);
    // The cards are read as UTF-8, not in the system code page used for the .xls text.
    const QString cards = QString::fromUtf8(readAll(m_folder + u"/我的好友.vcf"_s));
    QCOMPARE(cards.count(u"BEGIN:VCARD"_s), 2);
    QVERIFY2(cards.contains(u"FN:张 三\r\n"_s), qPrintable(cards));
    QVERIFY2(cards.contains(u"12345678@qq.com\r\n"_s), qPrintable(cards));
    QVERIFY2(cards.contains(u"FN:5\r\n"_s), qPrintable(cards));
    QVERIFY(m_log.lines.contains(u"message [提示] "_s + completion(u"我的好友.vcf"_s, m_folder)));
}

void TestExtractionCommand::readListShortOfStatedCount_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("stated");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message"); // %1: the folder; "+" starts the completion message

    const QString shortRead =
            u"只读到 %2 位好友，页面显示本组共 %3 位。已将读到的好友以好友分组名称“我的好友”保存到了“%1”目录下，但这个文件不完整。请等好友列表全部显示后再次点击“第二步：提取好友”按钮！"_s;
    const QStringList two { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s };
    QTest::newRow("fewer than the page states")
            << two << 137 << true << int(ExtractionOutcome::Saved)
            << shortRead.arg(u"%1"_s, u"2"_s, u"137"_s);
    // The bounds ended the reading: the count says it all.
    QTest::newRow("fewer, the reading stopped at its bound")
            << two << 5 << false << int(ExtractionOutcome::Saved)
            << shortRead.arg(u"%1"_s, u"2"_s, u"5"_s);
    QTest::newRow("fewer, rows left out count as read")
            << QStringList { u"甲|1@qq.com"_s, u"Ann|ann@qq.com"_s, u"丙"_s, u"丁"_s } << 10 << true
            << int(ExtractionOutcome::Saved)
            << shortRead.arg(u"%1"_s, u"4"_s, u"10"_s)
                    + u"\r注意：1 位好友没有QQ号码的邮箱，未提取：Ann\r注意：2 位好友的邮箱没有显示出来，未提取：丙、丁"_s;
    QTest::newRow("as many as stated")
            << two << 2 << true << int(ExtractionOutcome::Saved) << u"+"_s;
    QTest::newRow("more than stated")
            << two << 1 << true << int(ExtractionOutcome::Saved) << u"+"_s;
    QTest::newRow("no count stated")
            << two << -1 << true << int(ExtractionOutcome::Saved) << u"+"_s;
    QTest::newRow("complete, an address never shown")
            << QStringList { u"甲|1@qq.com"_s, u"乙|2@qq.com"_s, u"丙"_s } << 3 << true
            << int(ExtractionOutcome::Saved)
            << u"+\r注意：1 位好友的邮箱没有显示出来，未提取：丙"_s;
    QTest::newRow("no address shown at all")
            << QStringList { u"甲"_s, u"乙"_s } << 2 << true << int(ExtractionOutcome::NoQqAddress)
            << u"2 位好友的邮箱没有显示出来，未提取：甲、乙\r好友列表没有保存。"_s;
}

void TestExtractionCommand::readListShortOfStatedCount()
{
    QFETCH(QStringList, rows);
    QFETCH(int, stated);
    QFETCH(bool, complete);
    QFETCH(int, outcome);
    QFETCH(QString, message);

    m_browser->pageText = QString();
    m_browser->pageList = pageList(rows, u"我的好友"_s);
    m_browser->pageList.statedCount = stated;
    m_browser->pageList.complete = complete;
    QCOMPARE(int(run()), outcome);
    const QStringList messages = m_log.lines.filter(u"message"_s);
    if (message.startsWith(u'+'))
        message = completion(u"我的好友"_s, m_folder) + message.mid(1);
    else if (message.contains(u"%1"_s))
        message = message.arg(QDir::toNativeSeparators(m_folder));
    if (outcome == int(ExtractionOutcome::Saved)) {
        QCOMPARE(messages, QStringList { u"message [提示] "_s + message });
        QVERIFY(!message.startsWith(u"提取完毕"_s) || stated < 0 || rows.size() >= stated);
        QVERIFY(readAll(m_folder + u"/我的好友.xls"_s).startsWith("\xBC\xD7\t1@qq.com\r\n"));
    } else {
        QCOMPARE(messages, QStringList { u"message [] "_s + message });
        QVERIFY(QDir(m_folder).isEmpty());
    }
}

void TestExtractionCommand::readListCancelled()
{
    // Esc while the page's list is read: nothing written, nothing said.
    m_browser->pageText = QString();
    m_browser->pageList = pageList({ u"甲|1@qq.com"_s }, u"我的好友"_s);
    m_browser->readProgress = { 10, 20, 30 };
    int steps = 0;
    m_browser->whileReading = [&] {
        if (++steps == 2)
            m_command->cancel();
    };
    QCOMPARE(run(), ExtractionOutcome::Cancelled);
    QCOMPARE(steps, 2);
    QVERIFY(m_log.lines.filter(u"message"_s).isEmpty());
    QVERIFY(QDir(m_folder).isEmpty());
    QCOMPARE(m_progress->value(), 39.0f);
    // A cancel when nothing runs is forgotten: the next run reads on.
    m_browser->whileReading = {};
    m_command->cancel();
    QCOMPARE(run(), ExtractionOutcome::Saved);
}

void TestExtractionCommand::nothingReadLeavesHints_data()
{
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<bool>("groupPanel");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("group panel, no list")
            << LaterLayoutText << true << int(ExtractionOutcome::GroupHint) << GroupHint;
    QTest::newRow("no group panel: the text's hint")
            << LaterLayoutText << false << int(ExtractionOutcome::FocusHint) << FocusHint;
    QTest::newRow("group panel, nothing copied")
            << QString() << true << int(ExtractionOutcome::GroupHint) << GroupHint;
    QTest::newRow("nothing at all")
            << u"QQ邮箱"_s << false << int(ExtractionOutcome::NoList) << NoListGuide;
}

void TestExtractionCommand::nothingReadLeavesHints()
{
    QFETCH(QString, pageText);
    QFETCH(bool, groupPanel);
    QFETCH(int, outcome);
    QFETCH(QString, message);

    m_browser->pageText = pageText;
    // The list has no rows here; only the flag tells the command that a group panel is on the
    // page.
    m_browser->pageList.groupPanel = groupPanel;
    // Moves the bar away from 39 during reading, so the check at the end proves that it was put
    // back and not merely left alone.
    m_browser->readProgress = { 30 };
    QCOMPARE(int(run()), outcome);
    QCOMPARE(m_log.lines.filter(u"message"_s),
             message.isEmpty() ? QStringList() : QStringList { u"message [] "_s + message });
    // The bar is back where it was.
    QCOMPARE(m_progress->value(), 39.0f);
    QVERIFY(QDir(m_folder).isEmpty());
}

// The copied text runs a nickname that ends in digits into its number; where
// the page draws the rows, they tell the two apart. The text's other lines,
// and every record no row speaks for, stay as the text gives them.
void TestExtractionCommand::drawnRowsTellNameFromNumber_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("file");

    const QString text = u"\n小明2008\t87654321@qq.com\r\n\n老王\t88888888@qq.com\r\n"
                         u"\n2008\t123456@qq.com\r\n\n小明2008\t87654321@qq.com\r\n\n\t\r\n"_s;
    QTest::newRow("rows drawn") << QStringList { u"小明2008|87654321@qq.com"_s,
                                                 u"老王|88888888@qq.com"_s, u"2008|123456@qq.com"_s,
                                                 u"小明2008|87654321@qq.com"_s }
                                << text;
    QTest::newRow("no rows drawn: the text alone")
            << QStringList()
            << u"\n小明\t200887654321@qq.com\r\n\n老王\t88888888@qq.com\r\n"
               u"\n\t2008123456@qq.com\r\n\n小明\t200887654321@qq.com\r\n\n\t\r\n"_s;
    // Two rows that the text runs together alike go to its records in the
    // order drawn; a row the text does not hold changes nothing.
    QTest::newRow("rows alike in the text, and one not in it")
            << QStringList { u"小明200|887654321@qq.com"_s, u"小红2009|11111111@qq.com"_s,
                             u"2008|123456@qq.com"_s, u"小明2008|87654321@qq.com"_s }
            << u"\n小明200\t887654321@qq.com\r\n\n老王\t88888888@qq.com\r\n"
               u"\n2008\t123456@qq.com\r\n\n小明2008\t87654321@qq.com\r\n\n\t\r\n"_s;
}

void TestExtractionCommand::drawnRowsTellNameFromNumber()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, file);
    m_browser->pageText = u"工具新建组通讯录QQ网友(4)同学姓名↓邮箱↓\n小明200887654321@qq.com"
                          u"\n老王88888888@qq.com\n2008123456@qq.com\n小明200887654321@qq.com\n"_s;
    m_browser->pageList = pageList(rows);
    QCOMPARE(run(), ExtractionOutcome::Saved);
    QCOMPARE(qqf::SystemAnsiCodec().decode(readAll(m_folder + u"/同学.xls"_s)), file);
}

// A group without friends, in every format: said so, nothing written, and an
// earlier file of that name left as it was.
void TestExtractionCommand::emptyGroupWritesNothing_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::newRow("text file") << SaveFormat::Xls;
    QTest::newRow("workbook") << SaveFormat::Xlsx;
    QTest::newRow("contacts") << SaveFormat::Vcf;
}

void TestExtractionCommand::emptyGroupWritesNothing()
{
    QFETCH(SaveFormat, format);
    m_command->setSaveFormat(format);
    m_browser->pageText = u"工具新建组通讯录QQ网友(0)黑名单姓名↓邮箱↓"_s;
    QCOMPARE(run(), ExtractionOutcome::EmptyGroup);
    QCOMPARE(m_log.lines.filter(u"message"_s),
             QStringList { u"message [] 分组“黑名单”没有好友，未保存。"_s });
    QVERIFY(QDir(m_folder).isEmpty());
    QVERIFY(!m_log.lines.contains(u"status 提取完成"_s));
}

// A heading that runs on for megabytes names the empty group in a message a
// person can read, and the memory of one more page is not spent on it.
void TestExtractionCommand::emptyGroupMessageShowsNameShort_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("short") << u"黑名单"_s << u"分组“黑名单”没有好友，未保存。"_s;
    QTest::newRow("placeholders in the name") << u"a%1b%2"_s << u"分组“a%1b%2”没有好友，未保存。"_s;
    QTest::newRow("200 characters")
            << QString(200, u'a') << u"分组“"_s + QString(200, u'a') + u"”没有好友，未保存。"_s;
    QTest::newRow("201 characters")
            << QString(201, u'a') << u"分组“"_s + QString(200, u'a') + u"…”没有好友，未保存。"_s;
    // The 200th unit opens a pair: the pair goes whole.
    QTest::newRow("surrogate pair at the cut")
            << QString(199, u'a') + u"\U0001F600b"_s
            << u"分组“"_s + QString(199, u'a') + u"…”没有好友，未保存。"_s;
}

void TestExtractionCommand::emptyGroupMessageShowsNameShort()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(qqf::EmptyGroupMessage(name), message);
}

// Needs no GUI application, since fakes take the place of the windows. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExtractionCommand)
#include "tst_extractioncommand.moc"
