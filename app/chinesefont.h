#pragma once

#include <functional>

namespace qqf {

class MessageBox;

// Whether an installed font covers Simplified Chinese (Qt's font database).
bool SystemHasChineseFont();

// Says once, through `messages`, that the window's and the pages' Chinese will
// show as boxes when `hasChineseFont` says no installed font covers Chinese,
// and which packages bring one. Returns whether it said so.
bool WarnWithoutChineseFont(MessageBox &messages,
                            const std::function<bool()> &hasChineseFont = SystemHasChineseFont);

} // namespace qqf
