/*
 * Sets the status, then judges the login by the browser's current address alone; the not-logged-in
 * message is shown before navigation starts, and the logged-in path leaves the page untouched.
 */
#include "stepone.h"

#include "app/apptexts.h"
#include "platform/browser.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"

namespace qqf {

void RunStepOne(StatusBar &statusBar, Browser &browser, MessageBox &messageBox,
                const QString &mailHomeUrl)
{
    statusBar.setStatusText(texts::app::StatusBringUpFriends.toString());
    if (browser.locationUrl().contains(texts::app::LoggedInMarker)) {
        messageBox.show(texts::app::StepOneGuide.toString());
        return;
    }
    messageBox.show(texts::app::StepOneNotLoggedIn.toString());
    browser.navigate(mailHomeUrl);
}

} // namespace qqf
