#include "platform/win32qt/noviewbrowser_win32.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qqf {

namespace {

const QString NoViewNotice = u"此版本的程序没有网页视图，QQ邮箱的页面在这里还不能显示，"
                             u"也就不能提取好友。\n\n"
                             u"完整的程序（带网页视图）需用 Visual Studio 2022 和 Qt 6.8 "
                             u"或更高版本（含 Qt WebEngine）构建，步骤见源代码中的 "
                             u"docs/windows-build.md。"_s;

} // namespace

NoViewBrowser::NoViewBrowser(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    m_notice = new QLabel(NoViewNotice, this);
    m_notice->setObjectName(u"noViewNotice"_s);
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->setMargin(24);
    layout->addWidget(m_notice);
}

void NoViewBrowser::setServiceScope(std::function<bool(const QUrl &)> inService, Desktop *desktop)
{
    Q_UNUSED(inService)
    Q_UNUSED(desktop)
}

void NoViewBrowser::navigate(const QString &address)
{
    // Nothing loads, so no document completes: the window stays at its start.
    m_requested = address;
}

PageList NoViewBrowser::readList(const std::function<void(int percent)> &progress,
                                 const std::function<bool()> &stop)
{
    Q_UNUSED(stop)
    if (progress)
        progress(100);
    return {};
}

GroupOpening NoViewBrowser::openGroup(const GroupPanelEntry &entry,
                                      std::chrono::milliseconds timeout,
                                      const std::function<bool()> &stop)
{
    Q_UNUSED(entry)
    Q_UNUSED(timeout)
    Q_UNUSED(stop)
    return GroupOpening::Gone;
}

bool NoViewBrowser::focusWorkedFrame(std::chrono::milliseconds timeout)
{
    Q_UNUSED(timeout)
    return false;
}

} // namespace qqf
