// The window program from end to end on the new version's lists that do not
// show their whole group at once, worked with real input as a user works
// them: a list that fetches its next batch from the service a while after
// its scroller's end is reached, "加载更多" at its end until the last one,
// its people drawn as the nickname alone with the address in a card while
// the pointer rests on a row, or with the address beside the name; and a list
// in pages with a pager under it and the count in its heading.
//
// Log in by typing, open the address book and the group by clicks, press
// step two, close the message by a click: every friend the service delivers
// is in the file, worked out from the stand-in's friends alone, under the
// group's name without its count; where the page states more friends than
// the service ever delivers, the message says how many were read and how
// many are stated, and the file holds those read. Then "提取全部分组" once
// over such groups. A display of the test's own (Xvfb, openbox) takes the
// input; every host name leads to the stand-in on 127.0.0.1.
#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "platform/qt/webengineenvironment.h"
#include "tests/e2e/expectedfile.h"
#include "tests/e2e/messagetexts.h"
#include "tests/e2e/windowtest.h"
#include "tests/support/inputboxanswerer.h"
#include "tests/support/messageboxcloser.h"
#include "tests/support/realinput.h"
#include "tests/support/standinhosts.h"
#include "tests/support/virtualdesktop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using namespace qqf::test::shown;
using qqf::test::ContactsLayout;
using qqf::test::Generation;
using qqf::test::Message;
using qqf::test::Picture;
using qqf::test::RealInput;
using qqf::test::StubGroup;
using qqf::test::WindowState;

namespace {

// The completion message's note on the friends left out, as shown.
QString leftOutNote(const StubGroup &group)
{
    const QStringList names = qqf::test::friendsWithoutQqAddress(group);
    if (names.isEmpty())
        return {};
    return u"\n注意："_s + QString::number(names.size()) + u" 位好友没有QQ号码的邮箱，未提取："_s
            + names.join(u"、"_s);
}

// The note on the friends whose address never showed, as shown.
QString hiddenNote(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    return u"\n注意："_s + QString::number(names.size()) + u" 位好友的邮箱没有显示出来，未提取："_s
            + names.join(u"、"_s);
}

} // namespace

class TstLongLists : public qqf::test::WindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void stepTwo_data();
    void stepTwo();
    void allGroups();

private:
    // A fresh window on the new version drawing its lists that way, logged
    // in; with `onlyGroup`, that group of the layout's is the address book's
    // only one.
    void showLayout(ContactsLayout layout, int onlyGroup = 0);
    // The address book, then the group, by clicks in the page, until its
    // first rows are drawn.
    void openGroup(const StubGroup &group);
    void clearFolder();
    QString pageText(const QString &selector) const
    {
        return m_page
                ->evaluate(u"(function(){var e=document.querySelector('%1');"
                           "return e ? e.textContent : ''})()"_s.arg(selector))
                .toString();
    }

    std::optional<ContactsLayout> m_layout;
};

void TstLongLists::initTestCase()
{
    QVERIFY(m_stub.start());
}

void TstLongLists::cleanupTestCase()
{
    closeWindow();
    m_stub.stop();
    checkNothingLeftOver();
}

void TstLongLists::showLayout(ContactsLayout layout, int onlyGroup)
{
    if (m_layout == layout && m_window && onlyGroup == 0)
        return;
    closeWindow();
    m_layout.reset();
    m_stub.setGeneration(Generation::SinglePage);
    m_stub.setContactsLayout(layout);
    if (onlyGroup != 0)
        m_stub.setGroups({ m_stub.group(onlyGroup) });
    openWindow(m_stub.singlePageHomeUrl());
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(m_form->browser()->url().path(), u"/login/login"_s, TimeoutMs);
    logIn(u"10086"_s, u"secret word"_s, u"/login/login"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_page->waitFor({}, u".mail-list-page-item"_s));
    // The header holds the user's own address, which is no friend's.
    QCOMPARE(pageText(u".frame-header .xmail-cmp-profile-btn .profile-user-info .user-email"_s),
             u"10086@qq.com"_s);
    if (onlyGroup == 0)
        m_layout = layout;
}

void TstLongLists::openGroup(const StubGroup &group)
{
    const QString sid = m_stub.sessionId();
    const QString entry = u"contactsGroup"_s + QString::number(group.id);
    QVERIFY(m_page->click({}, u"sidebarContacts"_s));
    QVERIFY(m_page->waitForElement({}, entry));
    QCOMPARE(pageText(u"#"_s + entry),
             group.name + u'(' + QString::number(qqf::test::statedCount(group)) + u')');
    QVERIFY(m_page->click({}, entry));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->browser()->url().fragment(),
                              u"/contacts/qq/"_s + QString::number(group.id), TimeoutMs);
    const QString title = m_layout == ContactsLayout::Paged
            ? group.name + u" ("_s + QString::number(qqf::test::statedCount(group)) + u')'
            : group.name;
    QTRY_COMPARE_WITH_TIMEOUT(pageText(u".contacts-list-title"_s), title, TimeoutMs);
    QVERIFY(m_page->waitFor({}, u".contact-item"_s));
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"调出好友"_s, 39, Picture::Grey, sid }),
                              TimeoutMs);
}

void TstLongLists::clearFolder()
{
    for (const QString &name : friendListFiles())
        QVERIFY(QFile::remove(QDir(friendsFolder()).filePath(name)));
}

void TstLongLists::stepTwo_data()
{
    QTest::addColumn<ContactsLayout>("layout");
    QTest::addColumn<int>("groupId");
    QTest::addColumn<QString>("screenshot"); // of the page with the message
    QTest::addColumn<bool>("onlyGroup");     // the address book has no other

    const auto hover = ContactsLayout::GrowingHover;
    QTest::newRow("batches after a delay, addresses on hover")
            << hover << 1001 << u"growing-hover-completion"_s << false;
    QTest::newRow("names of every kind, addresses on hover")
            << hover << qqf::test::VariedGroupId << QString() << false;
    QTest::newRow("batches, hover: the page states more than come")
            << hover << qqf::test::ShortGroupId << u"growing-hover-short"_s << false;
    QTest::newRow("batches after a delay, addresses beside the names")
            << ContactsLayout::GrowingBeside << 1001 << QString() << false;
    QTest::newRow("names of every kind, addresses beside the names")
            << ContactsLayout::GrowingBeside << qqf::test::VariedGroupId << QString() << false;
    QTest::newRow("pages of 20, count in the heading")
            << ContactsLayout::Paged << 1001 << u"paged-completion"_s << false;
    QTest::newRow("pages: the page states more than come")
            << ContactsLayout::Paged << qqf::test::ShortGroupId << QString() << false;
    QTest::newRow("the address book's only group, batches beside the names")
            << ContactsLayout::GrowingBeside << 1001 << QString() << true;
}

// Every friend the service delivers in the file named after the group; where
// the page states more, the message says so and never that it is done.
void TstLongLists::stepTwo()
{
    QFETCH(ContactsLayout, layout);
    QFETCH(int, groupId);
    QFETCH(QString, screenshot);
    QFETCH(bool, onlyGroup);

    showLayout(layout, onlyGroup ? groupId : 0);
    if (QTest::currentTestFailed())
        return;
    const StubGroup group = m_stub.group(groupId);
    const QString sid = m_stub.sessionId();
    clearFolder();
    openGroup(group);
    if (QTest::currentTestFailed())
        return;
    if (layout != ContactsLayout::Paged) {
        // The first batch, "加载更多" after it while more are to come.
        QCOMPARE(pageText(u".ui-float-scroll-body .contacts-list-more"_s),
                 group.friends.size() > 20 ? u"加载更多"_s : QString());
    }
    if (layout == ContactsLayout::GrowingHover) {
        // The pointer resting on a row draws its card, and only then the address.
        const auto row = m_page->rectOf({}, u".contact-item[data-contact-index='1']"_s);
        QVERIFY(row);
        QVERIFY(m_page->evaluate(u"document.querySelector('.contact-item').textContent"_s)
                        .toString()
                        .indexOf(u'@')
                < 0);
        QVERIFY(RealInput::moveTo(m_page->onScreen(row->center().toPoint())));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(u".xmail-cmp-account-card .cmp-email-address"_s),
                                  qqf::test::mailAddress(group.friends.at(1)), TimeoutMs);
        if (!screenshot.isEmpty() && m_shots.enabled())
            m_screenshotSaved &= m_shots.save(qqf::test::Screenshots::grabSettled(m_form),
                                              screenshot + u"-card"_s);
    }
    QVERIFY(m_page->clickOn({}, u".contacts-list-title"_s));
    QTRY_COMPARE_WITH_TIMEOUT(
            m_page->evaluate(u"document.querySelectorAll('.xmail-cmp-account-card').length"_s)
                    .toInt(),
            0, TimeoutMs);

    // The name is on the page: a question for it is a failure, answered by Escape.
    qqf::test::InputBoxAnswerer answerer(qqf::test::InputBoxAnswerer::Answer::Escape);
    const QList<Message> messages =
            clickAndCloseMessages(m_command6, 1, CloseBy::OkClick, screenshot);
    QVERIFY2(answerer.asked().isEmpty(),
             qPrintable(
                     u"asked for the group's name: "_s
                     + (answerer.asked().isEmpty() ? QString() : answerer.asked().first().prompt)));
    const QString fileName = group.name + u".xls"_s;
    // What can be read: with hover cards, not the friends whose card never comes.
    StubGroup readable = group;
    QStringList hidden;
    if (layout == ContactsLayout::GrowingHover) {
        readable.friends.clear();
        for (const qqf::test::StubFriend &f : group.friends) {
            if (f.hoverCard)
                readable.friends.append(f);
            else
                hidden.append(f.nickname);
        }
    }
    // One file, under the group's name alone, with every friend that could be read.
    QCOMPARE(friendListFiles(), QStringList { fileName });
    checkFile(fileName, qqf::test::expectedRowsFile(readable, Generation::SinglePage));
    if (QTest::currentTestFailed())
        return;
    const int delivered = int(group.friends.size());
    const int stated = qqf::test::statedCount(group);
    if (stated == delivered) {
        QCOMPARE(messages,
                 (QList<Message> {
                         { CompletionTitle,
                           completionMessage(group.name) + leftOutNote(group) + hiddenNote(hidden),
                           QMessageBox::Ok,
                           { u"提取完成"_s, 100, Picture::Grey, sid } } }));
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().title, CompletionTitle);
        QCOMPARE(
                messages.first().text,
                u"只读到 %1 位好友，页面显示本组共 %2 位。已将读到的好友以好友分组名称“%3”保存到了“%4”"
                "目录下，但这个文件不完整。请等好友列表全部显示后再次点击“第二步：提取好友”按钮！"_s
                        .arg(delivered)
                        .arg(stated)
                        .arg(group.name, QDir::toNativeSeparators(friendsFolder())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(state(), (WindowState { u"准备提取"_s, 0, Picture::Grey, sid }),
                              TimeoutMs);

    // The page is left as it was: no card open, the first page shown.
    QCOMPARE(m_page->evaluate(u"document.querySelectorAll('.xmail-cmp-account-card').length"_s)
                     .toInt(),
             0);
    if (layout == ContactsLayout::Paged)
        QTRY_COMPARE_WITH_TIMEOUT(pageText(u".contacts-pager .is-current"_s), u"1"_s, TimeoutMs);
}

// "提取全部分组" over the groups of a list that grows by batches: every group
// read whole, the short one's line saying how many the panel states.
void TstLongLists::allGroups()
{
    showLayout(ContactsLayout::GrowingBeside);
    if (QTest::currentTestFailed())
        return;
    clearFolder();
    QVERIFY(m_page->click({}, u"sidebarContacts"_s));
    QVERIFY(m_page->waitForElement({}, u"contactsGroup1006"_s));

    QMenu *file = m_form->findChild<QMenu *>(u"Mnu_wenjian"_s);
    QAction *item = m_form->findChild<QAction *>(u"mnu_allgroups"_s);
    QVERIFY(file && item);
    QTRY_VERIFY_WITH_TIMEOUT(item->isEnabled(), TimeoutMs);
    QString title;
    qqf::test::MessageBoxCloser closer(
            CloseBy::OkClick,
            [&](QMessageBox &box) {
                title = box.windowTitle();
                if (m_shots.enabled())
                    m_screenshotSaved &= m_shots.save(qqf::test::Screenshots::grabSettled(m_form),
                                                      u"growing-all-groups-summary"_s);
            },
            std::chrono::minutes(5));
    QMenuBar *bar = m_form->menuBar();
    RealInput::click(RealInput::onScreen(bar, bar->actionGeometry(file->menuAction()).center()));
    QTRY_VERIFY_WITH_TIMEOUT(file->isVisible(), TimeoutMs);
    RealInput::click(RealInput::onScreen(file, file->actionGeometry(item).center()));
    (void)QTest::qWaitFor(
            [&] { return closer.closed() >= 1 && !QApplication::activeModalWidget(); },
            5 * 60 * 1000);
    QTest::qWait(300);
    closer.stop();
    m_boxLeftOpen |= closer.timedOut();
    QCOMPARE(closer.texts().size(), 1);
    QCOMPARE(title, u"提取全部分组"_s);

    const QStringList lines = closer.texts().first().split(u'\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.first().contains(u"共 4 个分组"_s), qPrintable(lines.first()));
    QCOMPARE(lines.mid(1, 3),
             (QStringList { u"我的好友：137 位好友，已保存到“我的好友.xls”。"_s,
                            u"同事/朋友：2 位好友，已保存到“同事_朋友.xls”。"_s,
                            u"各样好友：8 位好友，已保存到“各样好友.xls”。"
                            u"另有 1 位好友没有QQ号码的邮箱，未提取：Tom。"_s }));
    QVERIFY2(lines.last().startsWith(u"老同学：40 位好友"_s)
                     && lines.last().contains(u"注意：分组显示有 60 位好友，读到的是 40 位。"_s),
             qPrintable(lines.last()));
    for (const auto &[id, name] :
         { std::pair { 1001, u"我的好友.xls"_s }, std::pair { 1002, u"同事_朋友.xls"_s },
           std::pair { qqf::test::VariedGroupId, u"各样好友.xls"_s },
           std::pair { qqf::test::ShortGroupId, u"老同学.xls"_s } })
        checkFile(name, qqf::test::expectedRowsFile(m_stub.group(id), Generation::SinglePage));
}

int main(int argc, char *argv[])
{
    // A display of its own with a window manager, so that input, focus and
    // activation are those of a desktop.
    qqf::test::VirtualDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "FAIL: no desktop for real input: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The rows of step two take minutes together: each list waits for the
    // service's batches, and a short one for as long as the reader waits.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "840000");
    qqf::PrepareWebEngineEnvironment();
    // Every host name leads to the stand-in.
    qqf::test::StandInHostArguments arguments(argc, argv);
    QApplication app(arguments.count(), arguments.values());
    app.setQuitOnLastWindowClosed(false);
    TstLongLists test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_longlists.moc"
