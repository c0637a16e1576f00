#include "headlessextraction.h"

#include "ansicodec.h"
#include "headlesshost.h"
#include "textbox.h"

namespace qqf {

ExtractionResult RunHeadlessExtraction(const QString &pageText, const QString &folder,
                                       SaveFormat format)
{
    MemoryClipboard clipboard;
    StaticPageBrowser browser(clipboard, pageText);
    MemoryStatusBar statusBar;
    MemoryProgressBar progressBar;
    CollectingMessageBox messages;
    NoEventPump events;
    PlainTextBox groupHeading;
    PlainTextBox groupName;
    ExtractionCommand command({ browser, statusBar, progressBar, clipboard, messages, events,
                                systemAnsiCodec(), groupHeading, groupName });
    command.setFriendsFolder(folder);
    command.setSaveFormat(format);
    return command.run();
}

} // namespace qqf
