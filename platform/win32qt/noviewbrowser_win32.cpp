#include "platform/win32qt/noviewbrowser_win32.h"

#include "platform/platformtexts.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qqf {

NoViewBrowser::NoViewBrowser(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    m_notice = new QLabel(texts::platform::NoViewNotice.toString(), this);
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
