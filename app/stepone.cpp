#include "stepone.h"

#include "apptexts.h"
#include "browser.h"
#include "messagebox.h"
#include "statusbar.h"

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
