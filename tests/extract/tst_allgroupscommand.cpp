// "提取全部分组" on stand-ins for the window: a browser whose group panel and
// groups the test sets, each group giving a copied text or rows when opened.
#include "extract/allgroupscommand.h"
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
#include "tests/support/workbookparts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using qqf::GroupOpening;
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

// One group of the panel and what opening it gives: the copied text of its
// list (text path), or a text without a list and the rows read from the page.
struct Group
{
    QString name;
    int count = 0;
    QString pageText;
    QStringList rows {}; // "name|address"
    QString heading {};
    GroupOpening opening = GroupOpening::Loaded;
    bool skipped = false; // the panel's entry is not to be opened
};

// The copied text of a group's list on the first generation's pages.
QString listText(const QString &name, const QStringList &friends)
{
    QString text = u"工具新建组通讯录QQ网友("_s + QString::number(friends.size()) + u')' + name
            + u"姓名↓邮箱↓"_s;
    for (const QString &f : friends)
        text += u'\n' + f + u"@qq.com"_s;
    return text;
}

// A negative count, the default, means that the panel shows as many friends as the list has.
// Passing one makes panel and list disagree, as 3 does for the two friends of 同事 in
// summary_data().
Group textGroup(const QString &name, const QStringList &friends, int count = -1)
{
    return { name, count < 0 ? int(friends.size()) : count, listText(name, friends) };
}

// A group of the later layout: no list in the text, rows on the page.
Group rowsGroup(const QString &name, const QStringList &rows, int count = -1)
{
    // The heading repeats the group's name because this page text names no group. For such a page
    // the log expected in walksEveryGroup() has an extra "read list" after the copy.
    return { name, count < 0 ? int(rows.size()) : count, u"搜索全部联系人\nQQ好友"_s, rows, name };
}

qqf::PageList pageList(const Group &group)
{
    qqf::PageList list;
    for (const QString &text : group.rows) {
        QStringList parts = text.split(u'|');
        const QString name = parts.takeFirst();
        list.rows.append({ name, parts });
    }
    list.heading = group.heading;
    // Set for text groups too, whose list has neither rows nor heading: opening any group leaves a
    // page that still has its panel.
    list.groupPanel = true;
    return list;
}

// Writes the walk's reports into the same log as the browser, status bar and message box fakes, so
// that one list of lines shows the order between them. Cancelling is a plain switch: a test sets
// `cancel` and the command finds it through cancelled().
class FakeWatcher final : public qqf::GroupWalkWatcher
{
public:
    explicit FakeWatcher(Log &log) : m_log(log) { }
    void readingGroup(int index, int total, const QString &name) override
    {
        // The index counts from 0 and the line from 1, so index 0 of 2 reads "reading 1/2". The
        // name is filled in last, so a "%" sequence inside it could not be taken for a place
        // marker.
        m_log.add(u"reading %1/%2 %3"_s.arg(index + 1).arg(total).arg(name));
    }
    // Expected once when all groups go into one workbook. The log that walksEveryGroup() expects
    // for a file per group has no such line.
    void writingFile(const QString &fileName) override { m_log.add(u"writing "_s + fileName); }
    bool cancelled() const override { return cancel; }
    void walkEnded() override { m_log.add(u"walk ended"_s); }
    bool cancel = false;

private:
    // A reference to the fixture's log, which therefore has to outlive the watcher. init() empties
    // that log by assignment, so the same object stays in use.
    Log &m_log;
};

} // namespace

// Lets Qt Test carry the groups from summary_data() to QFETCH in summary(). The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Group)

class TestAllGroupsCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void walksEveryGroup();
    void summary_data();
    void summary();
    void sameFilesAsStepTwo_data();
    void sameFilesAsStepTwo();
    void oneWorkbookHoldsEveryGroup();
    void cancel_data();
    void cancel();
    void cancelReachesTheReading();
    void closingWindowFinishesTheGroup();
    void unfinishedWalkKeepsCompleteFile_data();
    void unfinishedWalkKeepsCompleteFile();
    void namesAlikeBeforeTheCut();
    void noGroupPanel();
    void oneFileNotSaved();

private:
    void setGroups(const QList<Group> &groups);
    qqf::AllGroupsResult run() { return m_command->run(); }
    QStringList files() const
    {
        // Hidden files are listed too, so a temporary file left behind under a dot name would make
        // a comparison fail. The order is by name, not the order of the walk.
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Step two on one group's page alone, in a folder of its own; the file.
    QString stepTwoFile(const Group &group, SaveFormat format);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    Log m_log;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeBrowser> m_browser;
    std::unique_ptr<FakeStatusBar> m_status;
    std::unique_ptr<FakeProgressBar> m_progress;
    std::unique_ptr<FakeMessageBox> m_messages;
    std::unique_ptr<FakeWatcher> m_watcher;
    FakeEventPump m_events;
    qqf::PlainTextBox m_heading;
    qqf::PlainTextBox m_name;
    // Works on the fakes declared above it, so it is declared after them and destroyed before
    // them. cleanup() drops it earlier still, before init() replaces the fakes for the next test.
    std::unique_ptr<qqf::AllGroupsCommand> m_command;
    // A copy, because the browser's opening handler looks the groups up here during run(), when
    // the list passed to setGroups() may be gone.
    QList<Group> m_groups;
};

void TestAllGroupsCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(u"QQ好友"_s);
    QVERIFY(QDir().mkpath(m_folder));
    m_log = {};
    m_clipboard = std::make_unique<FakeClipboard>(m_log);
    m_browser = std::make_unique<FakeBrowser>(m_log, m_clipboard.get());
    m_status = std::make_unique<FakeStatusBar>(m_log);
    m_progress = std::make_unique<FakeProgressBar>();
    m_messages = std::make_unique<FakeMessageBox>(m_log);
    m_watcher = std::make_unique<FakeWatcher>(m_log);
    m_command = std::make_unique<qqf::AllGroupsCommand>(
            qqf::ExtractionHost { *m_browser, *m_status, *m_progress, *m_clipboard, *m_messages,
                                  m_events, qqf::SystemAnsiCodec(), m_heading, m_name },
            *m_watcher);
    m_command->setFriendsFolder(m_folder);
}

void TestAllGroupsCommand::cleanup()
{
    m_command.reset();
}

void TestAllGroupsCommand::setGroups(const QList<Group> &groups)
{
    m_groups = groups;
    m_browser->groupPanel.clear();
    for (qsizetype i = 0; i < groups.size(); ++i)
        m_browser->groupPanel.append({ groups[i].name, groups[i].count,
                                       u"https://mail.example/list?g=%1"_s.arg(i), u"1"_s, int(i),
                                       groups[i].skipped });
    // Opening a group shows its page; a group that does not load leaves the
    // page as it was.
    m_browser->opening = [this](const qqf::GroupPanelEntry &entry, const std::function<bool()> &) {
        const Group &group = m_groups[entry.index];
        if (group.opening == GroupOpening::Loaded) {
            m_browser->pageText = group.pageText;
            m_browser->pageList = pageList(group);
        }
        return group.opening;
    };
}

QString TestAllGroupsCommand::stepTwoFile(const Group &group, SaveFormat format)
{
    const QString folder = m_dir->filePath(u"step two "_s + group.name);
    if (!QDir().mkpath(folder))
        return {};
    Log log;
    FakeClipboard clipboard(log);
    FakeBrowser browser(log, &clipboard);
    browser.pageText = group.pageText;
    browser.pageList = pageList(group);
    FakeStatusBar status(log);
    FakeProgressBar progress;
    FakeMessageBox messages(log);
    FakeEventPump events;
    qqf::PlainTextBox heading;
    qqf::PlainTextBox name;
    qqf::ExtractionCommand stepTwo({ browser, status, progress, clipboard, messages, events,
                                     qqf::SystemAnsiCodec(), heading, name });
    stepTwo.setFriendsFolder(folder);
    stepTwo.setSaveFormat(format);
    return stepTwo.run().filePath;
}

// Each group in turn: opened, copied, read, written; then the summary, with
// the window's bars as step two leaves them.
void TestAllGroupsCommand::walksEveryGroup()
{
    setGroups({ textGroup(u"我的好友"_s, { u"张三111"_s, u"李四222"_s }),
                rowsGroup(u"同学"_s, { u"王五|333@qq.com"_s }) });
    m_command->setGroupTimeout(std::chrono::seconds(3));
    const qqf::AllGroupsResult result = run();
    QCOMPARE(result.outcome, qqf::AllGroupsResult::Outcome::Done);
    const QString summary = u"提取完毕！共 2 个分组，保存了 2 个文件，在“"_s
            + QDir::toNativeSeparators(m_folder)
            + u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。\r"
              u"我的好友：2 位好友，已保存到“我的好友.xls”。\r"
              u"同学：1 位好友，已保存到“同学.xls”。"_s;
    QCOMPARE(m_log.lines,
             (QStringList { u"status 提取好友"_s,
                            u"read group panel"_s,
                            u"reading 1/2 我的好友"_s,
                            u"open group 我的好友 within 3000 ms"_s,
                            u"clear"_s,
                            u"exec SelectAll"_s,
                            u"exec copy"_s,
                            u"exec Unselect"_s,
                            u"wait"_s,
                            u"read list"_s,
                            u"reading 2/2 同学"_s,
                            u"open group 同学 within 3000 ms"_s,
                            u"clear"_s,
                            u"exec SelectAll"_s,
                            u"exec copy"_s,
                            u"exec Unselect"_s,
                            u"wait"_s,
                            u"read list"_s,
                            u"walk ended"_s,
                            u"status 提取完成"_s,
                            u"message [提取全部分组] "_s + summary,
                            u"status 准备提取"_s }));
    QCOMPARE(result.summary, summary);
    QCOMPARE(m_progress->value(), 0.0f);
    QCOMPARE(files(), (QStringList { u"同学.xls"_s, u"我的好友.xls"_s }));
}

// One line a group, saying what became of it.
void TestAllGroupsCommand::summary_data()
{
    QTest::addColumn<QList<Group>>("groups");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("files");

    const QString folder = u"，在“%1”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s;

    Group late = textGroup(u"慢分组"_s, { u"甲1"_s });
    late.opening = GroupOpening::TimedOut;
    Group gone = textGroup(u"已删除"_s, { u"乙2"_s });
    gone.opening = GroupOpening::Gone;
    QTest::newRow("empty, not loaded in time, gone")
            << QList<Group> { textGroup(u"黑名单"_s, {}), late, gone,
                              textGroup(u"家人"_s, { u"妈妈10"_s }) }
            << u"提取完毕！共 4 个分组，保存了 1 个文件"_s + folder
            << QStringList { u"黑名单：没有好友，未保存。"_s,
                             u"慢分组：好友列表在 5 秒内没有打开，未保存。"_s,
                             u"已删除：分组已不在页面上，未读取。"_s,
                             u"家人：1 位好友，已保存到“家人.xls”。"_s }
            << QStringList { u"家人.xls"_s };

    QTest::newRow("count differs from the rows read")
            << QList<Group> { textGroup(u"同事"_s, { u"甲1"_s, u"乙2"_s }, 3),
                              rowsGroup(u"朋友"_s, {}, 4) }
            << u"提取没有完成：有 1 个分组只读到了一部分好友，见下面的说明。共 2 个分组，保存了 1 个文件"_s
                    + folder
            << QStringList { u"同事：2 位好友，已保存到“同事.xls”。注意：分组显示有 3 位好友，读到的是 2 位。"_s,
                             u"朋友：没有读到好友，但分组显示有 4 位，未保存。"_s }
            << QStringList { u"同事.xls"_s };

    QTest::newRow("rows without a QQ address")
            << QList<Group> { rowsGroup(u"各样"_s, { u"Tom|tom.lee@qq.com"_s, u"王五|5@qq.com"_s }),
                              rowsGroup(u"外国"_s, { u"Amy|amy@example.com"_s }) }
            << u"提取完毕！共 2 个分组，保存了 1 个文件"_s + folder
            << QStringList { u"各样：1 位好友，已保存到“各样.xls”。"
                             u"另有 1 位好友没有QQ号码的邮箱，未提取：Tom。"_s,
                             u"外国：1 位好友都没有QQ号码的邮箱，未保存。"_s }
            << QStringList { u"各样.xls"_s };

    // Fewer read than the panel counts, one of them without an address shown:
    // the group's line says both, and does not read as complete.
    QTest::newRow("read short of the count, an address never shown")
            << QList<Group> { rowsGroup(u"新版"_s, { u"甲|1@qq.com"_s, u"乙"_s }, 137) }
            << u"提取没有完成：有 1 个分组只读到了一部分好友，见下面的说明。共 1 个分组，保存了 1 个文件"_s
                    + folder
            << QStringList { u"新版：1 位好友，已保存到“新版.xls”。"
                             u"另有 1 位好友的邮箱没有显示出来，未提取：乙。"
                             u"注意：分组显示有 137 位好友，读到的是 2 位。"_s }
            << QStringList { u"新版.xls"_s };

    // The panel shows two groups of one name: neither file takes the other's place.
    QTest::newRow("one name twice")
            << QList<Group> { textGroup(u"同学"_s, { u"甲1"_s }),
                              textGroup(u"同学"_s, { u"乙2"_s }), textGroup(u"a/b"_s, { u"丙3"_s }),
                              textGroup(u"a_b"_s, { u"丁4"_s }) }
            << u"提取完毕！共 4 个分组，保存了 4 个文件"_s + folder
            << QStringList { u"同学：1 位好友，已保存到“同学.xls”。"_s,
                             u"同学：1 位好友，已保存到“同学 (2).xls”。"_s,
                             u"a/b：1 位好友，已保存到“a_b.xls”。"_s,
                             u"a_b：1 位好友，已保存到“a_b (2).xls”。"_s }
            << QStringList { u"a_b (2).xls"_s, u"a_b.xls"_s, u"同学 (2).xls"_s, u"同学.xls"_s };

    // An entry that may be a row of a list is named, and the panel goes on.
    Group address = textGroup(u"a@b.cn"_s, { u"丙3"_s });
    address.skipped = true;
    QTest::newRow("skipped entry")
            << QList<Group> { textGroup(u"家人"_s, { u"妈妈10"_s }), address,
                              textGroup(u"同事"_s, { u"甲1"_s }) }
            << u"提取完毕！共 3 个分组，保存了 2 个文件"_s + folder
            << QStringList { u"家人：1 位好友，已保存到“家人.xls”。"_s,
                             u"a@b.cn：名称含有“@”或长于 80 个字，不像分组，已跳过，未读取。"_s,
                             u"同事：1 位好友，已保存到“同事.xls”。"_s }
            << QStringList { u"同事.xls"_s, u"家人.xls"_s };

    // A name that looks like a placeholder is shown as it is, wherever it
    // stands in the line.
    QTest::newRow("placeholders in the names")
            << QList<Group> { rowsGroup(u"a%1b%2"_s, { u"甲|1@qq.com"_s, u"%2|%1@example.com"_s }) }
            << u"提取完毕！共 1 个分组，保存了 1 个文件"_s + folder
            << QStringList { u"a%1b%2：1 位好友，已保存到“a%1b%2.xls”。"
                             u"另有 1 位好友没有QQ号码的邮箱，未提取：%2。"_s }
            << QStringList { u"a%1b%2.xls"_s };

    QTest::newRow("nothing saved")
            << QList<Group> { textGroup(u"黑名单"_s, {}) } << u"没有保存任何文件。"_s
            << QStringList { u"黑名单：没有好友，未保存。"_s } << QStringList();
}

void TestAllGroupsCommand::summary()
{
    QFETCH(QList<Group>, groups);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, files);

    setGroups(groups);
    // The summary gives whole seconds: for 4500 ms the row with the late group expects "5 秒", not
    // 4.
    m_command->setGroupTimeout(std::chrono::milliseconds(4500));
    const qqf::AllGroupsResult result = run();
    // arg() prints a warning when the text has no place marker, so the line of "nothing saved" is
    // taken as it stands.
    const QString first = firstLine.contains(u"%1"_s)
            ? firstLine.arg(QDir::toNativeSeparators(m_folder))
            : firstLine;
    QCOMPARE(result.summary.split(u'\r'), QStringList { first } + lines);
    // Exactly one box, holding the same text as the result; a second message would make the
    // filtered list longer.
    QCOMPARE(m_log.lines.filter(u"message"_s),
             QStringList { u"message [提取全部分组] "_s + result.summary });
    // The fetched column hides the member function of the same name, hence `this->`.
    QCOMPARE(this->files(), files);
}

// Each group's file holds exactly what step two writes for that group's page
// alone; the one contacts file is those files one after the other.
void TestAllGroupsCommand::sameFilesAsStepTwo_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<QString>("oneFile"); // empty: a file a group

    QTest::newRow("text file") << SaveFormat::Xls << QString();
    QTest::newRow("contacts") << SaveFormat::Vcf << u"全部分组.vcf"_s;
}

void TestAllGroupsCommand::sameFilesAsStepTwo()
{
    QFETCH(SaveFormat, format);
    QFETCH(QString, oneFile);

    // Spaces and digits in nicknames, "(无姓名)", a number written twice: the
    // cases where the text path and the rows path each cut in their own way.
    const QList<Group> groups {
        textGroup(u"我的好友"_s,
                  { u"  张 三 111"_s, u"12345678"_s + u"12345678"_s, u"小明2008 9"_s }),
        rowsGroup(u"同学"_s, { u"王 五|333@qq.com"_s, u"(无姓名)|444@qq.com"_s }),
    };
    setGroups(groups);
    m_command->setSaveFormat(format);
    QCOMPARE(run().outcome, qqf::AllGroupsResult::Outcome::Done);

    // The files of step two joined in the order of the groups, with nothing between them. The
    // contacts file must equal this; with a file per group it goes unused.
    QByteArray stepTwoBytes;
    for (const Group &group : groups) {
        const QString file = stepTwoFile(group, format);
        QVERIFY(!file.isEmpty());
        stepTwoBytes += readAll(file);
        // The lookup uses step two's file name, so a group saved under another name fails here as
        // well as one with other bytes.
        if (oneFile.isEmpty()) {
            const QString name = QFileInfo(file).fileName();
            QCOMPARE(readAll(QDir(m_folder).filePath(name)), readAll(file));
        }
    }
    if (!oneFile.isEmpty()) {
        QCOMPARE(files(), QStringList { oneFile });
        QCOMPARE(readAll(QDir(m_folder).filePath(oneFile)), stepTwoBytes);
    }
}

// With the workbook chosen: one workbook, a sheet a group, each sheet as step
// two's workbook of that group has it; names Excel would mix up told apart.
void TestAllGroupsCommand::oneWorkbookHoldsEveryGroup()
{
    const QList<Group> groups { textGroup(u"同学"_s, { u"甲1"_s, u"乙2"_s }),
                                rowsGroup(u"同学"_s, { u"丙|3@qq.com"_s }),
                                textGroup(u"Team"_s, { u"丁4"_s }),
                                textGroup(u"TEAM"_s, { u"戊5"_s }), textGroup(u"空"_s, {}) };
    setGroups(groups);
    m_command->setSaveFormat(SaveFormat::Xlsx);
    const qqf::AllGroupsResult result = run();
    QCOMPARE(files(), QStringList { u"全部分组.xlsx"_s });
    QCOMPARE(result.summary.split(u'\r'),
             (QStringList { u"提取完毕！共 5 个分组，其中 4 个保存到了“全部分组.xlsx”中，在“"_s
                                    + QDir::toNativeSeparators(m_folder)
                                    + u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s,
                            u"同学：2 位好友，已保存到“全部分组.xlsx”的工作表“同学”。"_s,
                            u"同学：1 位好友，已保存到“全部分组.xlsx”的工作表“同学 (2)”。"_s,
                            u"Team：1 位好友，已保存到“全部分组.xlsx”的工作表“Team”。"_s,
                            u"TEAM：1 位好友，已保存到“全部分组.xlsx”的工作表“TEAM (2)”。"_s,
                            u"空：没有好友，未保存。"_s }));
    QCOMPARE(m_log.lines.filter(u"writing"_s), QStringList { u"writing 全部分组.xlsx"_s });

    const auto book = qqf::test::zipMembers(QDir(m_folder).filePath(u"全部分组.xlsx"_s));
    QVERIFY(!book.isEmpty());
    QStringList sheets;
    const QByteArray workbook = book.value("xl/workbook.xml");
    for (qsizetype at = workbook.indexOf("<sheet "); at >= 0;
         at = workbook.indexOf("<sheet ", at + 1)) {
        const qsizetype name = workbook.indexOf("name=\"", at) + 6;
        sheets.append(QString::fromUtf8(workbook.mid(name, workbook.indexOf('"', name) - name)));
    }
    QCOMPARE(sheets, (QStringList { u"同学"_s, u"同学 (2)"_s, u"Team"_s, u"TEAM (2)"_s }));
    QVERIFY(qqf::test::elementTexts(book.value("docProps/core.xml"), u"title")
                    .contains(u"全部分组"_s));
    // The sheets' rows, cell for cell as the groups' own workbooks.
    for (qsizetype i = 0; i < 4; ++i) {
        const QString own = stepTwoFile(groups[i], SaveFormat::Xlsx);
        const auto alone = qqf::test::zipMembers(own);
        QVERIFY2(!alone.isEmpty(), qPrintable(own));
        const QByteArray part = "xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml";
        QByteArray expected = alone.value("xl/worksheets/sheet1.xml");
        QVERIFY(!expected.isEmpty());
        // Only the first sheet is the one shown when the workbook opens.
        if (i > 0)
            expected.replace("tabSelected=\"1\" ", "");
        QCOMPARE(book.value(part), expected);
    }
}

// Cancel stops the walk at once: the group being opened or read is left out,
// what was saved stays, and the one file holds the groups read before.
void TestAllGroupsCommand::cancel_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<bool>("whileReading"); // else while the third group loads
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("firstLine");

    const QString perGroup = u"已取消。取消前读完的 2 个分组已保存，其余 2 个分组没有读取。"
                             u"文件在“%1”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s;
    QTest::newRow("text files, while loading")
            << SaveFormat::Xls << false << QStringList { u"一组.xls"_s, u"二组.xls"_s } << perGroup;
    QTest::newRow("text files, while reading")
            << SaveFormat::Xls << true << QStringList { u"一组.xls"_s, u"二组.xls"_s } << perGroup;
    QTest::newRow("workbook")
            << SaveFormat::Xlsx << false << QStringList { u"全部分组（未完成）.xlsx"_s }
            << u"已取消。取消前读完的 2 个分组已保存到“全部分组（未完成）.xlsx”中，其余 2 个分组没有读取。"
               u"文件在“%1”目录下。可点击菜单“文件”-“打开提取的好友”查看。"_s;
}

void TestAllGroupsCommand::cancel()
{
    QFETCH(SaveFormat, format);
    QFETCH(bool, whileReading);
    QFETCH(QStringList, files);
    QFETCH(QString, firstLine);

    setGroups({ textGroup(u"一组"_s, { u"甲1"_s }), textGroup(u"二组"_s, { u"乙2"_s }),
                textGroup(u"三组"_s, { u"丙3"_s }), textGroup(u"四组"_s, { u"丁4"_s }) });
    const auto open = m_browser->opening;
    m_browser->opening = [&](const qqf::GroupPanelEntry &entry, const std::function<bool()> &stop) {
        if (entry.index < 2)
            return open(entry, stop);
        m_watcher->cancel = true;
        return whileReading ? open(entry, stop)
                : stop()    ? GroupOpening::Stopped
                            : open(entry, stop);
    };
    m_command->setSaveFormat(format);
    const qqf::AllGroupsResult result = run();
    QCOMPARE(result.outcome, qqf::AllGroupsResult::Outcome::Cancelled);
    QCOMPARE(this->files(), files);
    QCOMPARE(m_log.lines.filter(u"open group"_s).size(), 3);
    const QStringList lines = result.summary.split(u'\r');
    QCOMPARE(lines.first(), firstLine.arg(QDir::toNativeSeparators(m_folder)));
    QCOMPARE(lines.sliced(3),
             (QStringList { u"三组：已取消，未读取。"_s, u"四组：已取消，未读取。"_s }));
    if (format == SaveFormat::Xlsx)
        QCOMPARE(lines[1], u"一组：1 位好友，已保存到“全部分组（未完成）.xlsx”的工作表“一组”。"_s);
    if (format == SaveFormat::Xlsx) {
        const auto book = qqf::test::zipMembers(QDir(m_folder).filePath(files.first()));
        QVERIFY(book.contains("xl/worksheets/sheet2.xml"));
        QVERIFY(!book.contains("xl/worksheets/sheet3.xml"));
    }
}

// 取消 while a group's list is read from the page ends that reading too.
void TestAllGroupsCommand::cancelReachesTheReading()
{
    setGroups({ rowsGroup(u"一组"_s, { u"甲|1@qq.com"_s }),
                rowsGroup(u"二组"_s, { u"乙|2@qq.com"_s }) });
    m_browser->readProgress = { 10, 20, 30 };
    int steps = 0;
    m_browser->whileReading = [&] {
        if (++steps == 5)
            m_watcher->cancel = true;
    };
    const qqf::AllGroupsResult result = run();
    QCOMPARE(result.outcome, qqf::AllGroupsResult::Outcome::Cancelled);
    // The first group was read to its end; the second's reading stopped at
    // the step the user cancelled in.
    QCOMPARE(steps, 5);
    QCOMPARE(this->files(), QStringList { u"一组.xls"_s });
    QCOMPARE(result.summary.split(u'\r').last(), u"二组：已取消，未读取。"_s);
}

// A closing window waits for the group being read, which is then saved; the
// walk ends there and shows no summary.
void TestAllGroupsCommand::closingWindowFinishesTheGroup()
{
    setGroups({ textGroup(u"一组"_s, { u"甲1"_s }), textGroup(u"二组"_s, { u"乙2"_s }),
                textGroup(u"三组"_s, { u"丙3"_s }) });
    const auto open = m_browser->opening;
    m_browser->opening = [&](const qqf::GroupPanelEntry &entry, const std::function<bool()> &stop) {
        if (entry.index == 1) {
            // Called from inside the opening of the second group, while run() is still on the
            // stack. If this made stop() true, the group would be left out and 二组.xls would be
            // missing below.
            m_command->finishQuietly();
            // Closing is no Cancel: the loading goes on.
            if (stop())
                return GroupOpening::Stopped;
        }
        return open(entry, stop);
    };
    const qqf::AllGroupsResult result = run();
    QCOMPARE(files(), (QStringList { u"一组.xls"_s, u"二组.xls"_s }));
    // The summary is still made and returned in the result; only the message box is left out.
    QVERIFY(m_log.lines.filter(u"message"_s).isEmpty());
    QCOMPARE(result.summary.split(u'\r').last(), u"三组：已取消，未读取。"_s);
}

// A walk called off or cut short by the closing window never takes the place
// of the complete file of an earlier walk: Cancel writes the groups read so
// far into a file of their own and says so; closing writes no one file.
void TestAllGroupsCommand::unfinishedWalkKeepsCompleteFile_data()
{
    QTest::addColumn<SaveFormat>("format");
    QTest::addColumn<bool>("closing"); // else Cancel
    QTest::addColumn<QStringList>("files");

    QTest::newRow("workbook, Cancel")
            << SaveFormat::Xlsx << false
            << QStringList { u"全部分组.xlsx"_s, u"全部分组（未完成）.xlsx"_s };
    QTest::newRow("contacts, Cancel")
            << SaveFormat::Vcf << false
            << QStringList { u"全部分组.vcf"_s, u"全部分组（未完成）.vcf"_s };
    QTest::newRow("workbook, window closed")
            << SaveFormat::Xlsx << true << QStringList { u"全部分组.xlsx"_s };
    QTest::newRow("contacts, window closed")
            << SaveFormat::Vcf << true << QStringList { u"全部分组.vcf"_s };
}

void TestAllGroupsCommand::unfinishedWalkKeepsCompleteFile()
{
    QFETCH(SaveFormat, format);
    QFETCH(bool, closing);
    QFETCH(QStringList, files);

    const QList<Group> groups { textGroup(u"一组"_s, { u"甲1"_s }),
                                textGroup(u"二组"_s, { u"乙2"_s }),
                                textGroup(u"三组"_s, { u"丙3"_s }) };
    setGroups(groups);
    m_command->setSaveFormat(format);
    QCOMPARE(run().outcome, qqf::AllGroupsResult::Outcome::Done);
    const QString complete = files.first();
    const QByteArray completeBytes = readAll(QDir(m_folder).filePath(complete));
    QVERIFY(!completeBytes.isEmpty());

    const auto open = m_browser->opening;
    m_browser->opening = [&](const qqf::GroupPanelEntry &entry, const std::function<bool()> &stop) {
        if (entry.index == 1) {
            if (closing)
                m_command->finishQuietly();
            else
                m_watcher->cancel = true;
        }
        return stop() ? GroupOpening::Stopped : open(entry, stop);
    };
    m_log = {};
    const qqf::AllGroupsResult result = run();
    QCOMPARE(result.outcome, qqf::AllGroupsResult::Outcome::Cancelled);
    QCOMPARE(this->files(), files);
    QCOMPARE(readAll(QDir(m_folder).filePath(complete)), completeBytes);
    if (closing) {
        QVERIFY(m_log.lines.filter(u"message"_s).isEmpty());
        QVERIFY(m_log.lines.filter(u"writing"_s).isEmpty());
        return;
    }
    const QString partial = files.last();
    const QStringList lines = result.summary.split(u'\r');
    QCOMPARE(lines.first(),
             u"已取消。取消前读完的 1 个分组已保存到“"_s + partial
                     + u"”中，其余 2 个分组没有读取。文件在“"_s + QDir::toNativeSeparators(m_folder)
                     + u"”目录下。可点击菜单“文件”-“打开提取的好友”查看。原有的“"_s + complete
                     + u"”没有改动。"_s);
    QVERIFY2(lines[1].startsWith(u"一组：1 位好友，已保存到“"_s + partial + u'”'),
             qPrintable(lines[1]));
    if (format == SaveFormat::Xlsx) {
        const auto book = qqf::test::zipMembers(QDir(m_folder).filePath(partial));
        QVERIFY(book.contains("xl/worksheets/sheet1.xml"));
        QVERIFY(!book.contains("xl/worksheets/sheet2.xml"));
    } else {
        QCOMPARE(readAll(QDir(m_folder).filePath(partial)).count("BEGIN:VCARD"), 1);
    }
}

// Two groups whose names agree as far as a file name holds them: the walk
// ends, and the second file gets its number.
void TestAllGroupsCommand::namesAlikeBeforeTheCut()
{
    const QString name(70, u'同');
    setGroups({ textGroup(name, { u"甲1"_s }), textGroup(name + u"乙"_s, { u"乙2"_s }) });
    QCOMPARE(run().outcome, qqf::AllGroupsResult::Outcome::Done);
    QCOMPARE(files(),
             (QStringList { QString(65, u'同') + u" (2).xls"_s, QString(66, u'同') + u".xls"_s }));
}

void TestAllGroupsCommand::noGroupPanel()
{
    // A friend list is open but the panel has no entries, since setGroups() is not called. The
    // list must not be saved in place of the groups, and the log has no "walk ended" because no
    // walk began.
    m_browser->pageText = listText(u"我的好友"_s, { u"甲1"_s });
    const qqf::AllGroupsResult result = run();
    QCOMPARE(result.outcome, qqf::AllGroupsResult::Outcome::NoPanel);
    QCOMPARE(m_log.lines,
             (QStringList { u"status 提取好友"_s, u"read group panel"_s,
                            u"message [] 没有在页面上找到“QQ好友”下面的分组。请先点击左侧导航栏中的"
                            u"“通讯录”，然后再点击菜单“文件”-“提取全部分组”！"_s,
                            u"status 准备提取"_s }));
    QVERIFY(files().isEmpty());
}

// The one file that could not be written: the summary begins with why.
void TestAllGroupsCommand::oneFileNotSaved()
{
    setGroups({ textGroup(u"一组"_s, { u"甲1"_s }) });
    // A folder under the file's name makes the write fail for every user, which taking away write
    // permission would not do for root.
    QVERIFY(QDir().mkpath(QDir(m_folder).filePath(u"全部分组.vcf"_s)));
    m_command->setSaveFormat(SaveFormat::Vcf);
    // The group was read, so its line still gives the number of friends; only the saving is
    // reported as failed.
    QCOMPARE(run().summary.split(u'\r'),
             (QStringList {
                     u"全部分组没有保存到“"_s
                             + QDir::toNativeSeparators(QDir(m_folder).filePath(u"全部分组.vcf"_s))
                             + u"”。"_s,
                     u"原因：无法替换原有的文件：已有一个同名的文件夹。"_s,
                     u"一组：1 位好友，没有保存到“全部分组.vcf”。"_s }));
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestAllGroupsCommand)
#include "tst_allgroupscommand.moc"
