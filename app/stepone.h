#pragma once

#include <QString>

namespace qqf {

class Browser;
class MessageBox;
class StatusBar;

// Step one: guidance for a logged-in user; for one who is not, a message and
// then the way to the mail front page.
void RunStepOne(StatusBar &statusBar, Browser &browser, MessageBox &messageBox,
                const QString &mailHomeUrl);

} // namespace qqf
