#pragma once

#include "platform/grouppanel.h"

#include <chrono>
#include <functional>

class QWebEnginePage;

namespace qqf {

// The QQ-friend groups of the group panel the page's documents draw
// (platform/qt/grouppanel.js, in an isolated world).
QList<GroupPanelEntry> ReadGroupPanel(QWebEnginePage *page);

// Opens a group of that panel as a click on it would, and waits for its list,
// asking `stop` every little while; see Browser::openGroup.
GroupOpening OpenGroup(QWebEnginePage *page, const GroupPanelEntry &entry,
                       std::chrono::milliseconds timeout, const std::function<bool()> &stop);

} // namespace qqf
