#pragma once

#include "extract/extractioncommand.h"
#include "extract/framedlisttext.h"
#include "extract/texts.h"
#include "platform/ansicodec.h"
#include "platform/textbox.h"
#include "tests/support/fakeeventpump.h"
#include "tests/support/fakemessagebox.h"
#include "tests/support/fakeprogressbar.h"
#include "tests/support/fakestatusbar.h"
#include "tests/support/staticpagebrowser.h"

namespace qqf::test {

// Step two's command run once on a page whose copied text is `pageText`, the
// file going into `folder` in `format`: the first extraction of a window (no
// heading or group name from before), nobody answering a question. The page
// draws the rows the text of the framed pages of about 2018 gives, as such a
// page does.
inline ExtractionResult RunExtractionOnText(const QString &pageText, const QString &folder,
                                            SaveFormat format = SaveFormat::Xls)
{
    MemoryClipboard clipboard;
    StaticPageBrowser browser(clipboard, pageText);
    if (!pageText.contains(texts::extract::ListToolbarMarker))
        browser.setDrawnRows(ReadFramedListText(pageText, texts::extract::MailSuffix));
    Log log;
    FakeStatusBar statusBar(log);
    FakeProgressBar progressBar;
    FakeMessageBox messages(log);
    FakeEventPump events;
    PlainTextBox groupHeading;
    PlainTextBox groupName;
    ExtractionCommand command({ browser, statusBar, progressBar, clipboard, messages, events,
                                SystemAnsiCodec(), groupHeading, groupName });
    command.setFriendsFolder(folder);
    command.setSaveFormat(format);
    return command.run();
}

} // namespace qqf::test
