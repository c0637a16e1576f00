#pragma once

#include "extract/listonpage.h"
#include "extract/saveformat.h"

#include <QString>

#include <chrono>
#include <functional>

namespace qqf {

class AnsiCodec;
class Browser;
class Clipboard;
class EventPump;
class MessageBox;
class ProgressBar;
class StatusBar;
class TextBox;
class GroupFriends;
struct WriteResult;

// What the commands drive: the window's controls (built once, in Form1) and
// the browser the page is read from.
struct ExtractionHost
{
    Browser &browser;
    StatusBar &statusBar;
    ProgressBar &progressBar;
    Clipboard &clipboard;
    MessageBox &messageBox;
    EventPump &events;
    const AnsiCodec &codec;
    // Where the heading and the group name are shown (Text6, Text5): written
    // whenever the command keeps new ones, never read.
    TextBox &groupHeading;
    TextBox &groupName;
};

// Step two: copies the page text from the browser through the clipboard, has
// it read (ReadListOnPage), writes the group's file and reports. Where the
// text is not a list's, the browser reads the list from the page's structure
// instead.
class ExtractionCommand
{
public:
    explicit ExtractionCommand(ExtractionHost host) : m_host(host) { }

    // The folder the files go to (without a trailing separator).
    void setFriendsFolder(const QString &folder) { m_friendsFolder = folder; }
    QString friendsFolder() const { return m_friendsFolder; }
    // What kind of file the list is saved as (the text file .xls unless set).
    void setSaveFormat(SaveFormat format) { m_format = format; }
    SaveFormat saveFormat() const { return m_format; }
    // How long to wait for the browser's copy to reach the clipboard.
    void setClipboardTimeout(std::chrono::milliseconds timeout) { m_clipboardTimeout = timeout; }

    // While this runs it lets the window handle events; a second run meanwhile
    // returns Busy at once and changes nothing.
    ExtractionResult run();
    bool isRunning() const { return m_running; }
    // Calls the running extraction off (Esc) while it reads the page's list;
    // nothing is written then. Does nothing when none runs.
    void cancel()
    {
        if (m_running)
            m_cancelled = true;
    }

    // The heading and the group name of the last extraction that cut them;
    // empty before the first. The next page text that gives none keeps these.
    const QString &groupHeading() const { return m_groupHeading; }
    const QString &groupName() const { return m_groupName; }

    // The completion message for a group file written into `folder`.
    static QString completionMessage(const QString &groupFileName, const QString &folder);
    // Instead of it, when the page states `stated` friends and only `read`
    // could be read.
    static QString shortReadMessage(const QString &groupFileName, const QString &folder,
                                    qsizetype read, int stated);

private:
    ExtractionResult save(const ListOnPage &found);
    void keepNames(const GroupFriends &list);
    WriteResult write(const GroupFriends &group, const QString &filePath);
    // Shows the saved file's completion message, with `notes` after it.
    // With `rows` fewer than the page states, the message says so.
    void reportSaved(ExtractionResult &result, const GroupFile &file, const WriteResult &written,
                     const QString &notes = {}, const GroupFriends *rows = nullptr);
    void show(ExtractionResult &result, const QString &text, const QString &title = {});

    ExtractionHost m_host;
    QString m_friendsFolder;
    QString m_groupHeading;
    QString m_groupName;
    std::chrono::milliseconds m_clipboardTimeout { 2000 };
    SaveFormat m_format = SaveFormat::Xls;
    bool m_running = false;
    bool m_cancelled = false;
};

// The browser's side of the reading, for the commands: copies the text of
// the frame worked in through the clipboard (waiting up to `clipboardTimeout`
// for it) and reads it with ReadListOnPage. The rows the page draws are read
// when the reading asks for them, the progress bar showing how far the
// reading of a list has come; the bar goes back when that found nothing.
// `stop`, asked every little while, calls the reading of the rows off.
ListOnPage ReadShownList(const ExtractionHost &host, std::chrono::milliseconds clipboardTimeout,
                         QStringView earlierHeading, const std::function<bool()> &stop = {});

} // namespace qqf
