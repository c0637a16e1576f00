#include "stepone.h"

#include "apptexts.h"
#include "browser.h"
#include "messagebox.h"
#include "statusbar.h"

namespace qqf {

void RunStepOne(StatusBar &statusBar, Browser &browser, MessageBox &messageBox,
                const QString &mailHomeUrl)
{
    statusBar.setStatusText(texts::StatusBringUpFriends.toString());
    if (browser.locationUrl().contains(texts::LoggedInMarker)) {
        messageBox.show(texts::StepOneGuide.toString());
        return;
    }
    messageBox.show(texts::StepOneNotLoggedIn.toString());
    browser.navigate(mailHomeUrl);
}

} // namespace qqf
