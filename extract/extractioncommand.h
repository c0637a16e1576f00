#pragma once

#include "extract/saveformat.h"

#include <QString>

#include <chrono>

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
struct ListOnPage;
struct WriteResult;

// What the extraction drives: the window's controls, or stand-ins for them.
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

enum class ExtractionOutcome {
    Saved,        // the friend list was written
    FocusHint,    // the page text was the navigation's, not the list's
    GroupHint,    // the page shows its groups, but no group's list
    CheckboxHint, // a ticked checkbox changed the list's toolbar
    NoList,       // nothing that looks like a friend list: nothing said
    NoGroupName,  // a list without a group name: nothing written
    NoQqAddress,  // a list without a QQ number's address: nothing written
    NotSaved,     // the file could not be written
    Busy,         // an extraction was already running
    Cancelled,    // called off while the page's list was read: nothing written
};

struct ExtractionResult
{
    ExtractionOutcome outcome = ExtractionOutcome::NoList;
    QString filePath; // the file written or meant to be written
    QString message;  // the last message shown, if any
};

// Step two: copies the page text from the browser through the clipboard, cuts
// out the group name and the friends, writes the group's file and reports.
// Where the text is not a list's, the browser reads the list from the page's
// structure instead.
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
    ExtractionResult extractList(const GroupFriends &list);
    ExtractionResult extractRows(const GroupFriends &rows);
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

// What step two says of a page without a list: a hint, or nothing (NoList).
ExtractionResult NoListResult(const ListOnPage &found);

} // namespace qqf
