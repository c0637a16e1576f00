#pragma once

#include "extract/extractioncommand.h"
#include "extract/friendcontacts.h"
#include "extract/saveformat.h"
#include "platform/grouppanel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace qqf {

// Who watches the walk through the groups (the window's progress dialog):
// told what is being done, asked whether to go on.
class GroupWalkWatcher
{
public:
    virtual ~GroupWalkWatcher() = default;
    // The group `index` (from 0) of `total`, named `name`, is being read.
    virtual void readingGroup(int index, int total, const QString &name) = 0;
    // The groups read are being written into the one file `fileName`; this
    // is no longer called off.
    virtual void writingFile(const QString &fileName) = 0;
    // Whether the user has called the walk off.
    virtual bool cancelled() const = 0;
    // The walk has ended; the summary comes next.
    virtual void walkEnded() = 0;
};

// What became of one group of the panel.
enum class GroupOutcome {
    Saved,       // its friends were written (into its own file or the one file)
    NotSaved,    // its file could not be written
    Empty,       // no friends, and the panel said so
    NoList,      // no friends read, though the panel counts some
    NoQqAddress, // rows, but none with a QQ number's address
    TimedOut,    // its list did not load in time
    Gone,        // its entry was no longer there to be opened
    NotRead,     // the walk was called off before it was read to its end
};

struct GroupReport
{
    QString panelName;  // as the panel names it
    int panelCount = 0; // as the panel counts it
    QString name;       // the name the friends were filed under
    GroupOutcome outcome = GroupOutcome::NotRead;
    qsizetype friends = 0; // the friends read
    qsizetype rows = 0;    // the rows read (friends and rows without a QQ address)
    QStringList withoutQqAddress;
    QStringList addressNotShown; // rows whose address never showed
    bool complete = true;
    QString fileName; // the file written or meant to be, without its folder
    QString sheet;    // its worksheet, in the one workbook
    QString reason;   // why it was not saved
};

struct AllGroupsResult
{
    enum class Outcome { Done, Cancelled, NoPanel, Busy };
    Outcome outcome = Outcome::Done;
    QList<GroupReport> groups;
    QString summary; // the message shown, or meant to be
};

// "提取全部分组": reads the QQ-friend groups of the address book's group panel,
// opens each in turn as a click would, waits for its list, reads it as step
// two does and saves it as step two would. With the text file, each group
// goes into a file of its own; with the workbook or the contacts, all groups
// go into one file, "全部分组.xlsx" or "全部分组.vcf", written once the last
// group is read. A summary says what became of each group.
//
// Called off by the watcher, the walk stops at once: the group being read is
// left out (one being written is finished), and the one file, if any, holds
// the groups read before. finishQuietly() lets the group being read finish
// first, and says nothing at the end.
class AllGroupsCommand
{
public:
    static constexpr std::chrono::milliseconds DefaultGroupTimeout { 20000 };

    AllGroupsCommand(ExtractionHost host, GroupWalkWatcher &watcher)
        : m_host(host), m_watcher(watcher)
    {
    }

    void setFriendsFolder(const QString &folder) { m_friendsFolder = folder; }
    void setSaveFormat(SaveFormat format) { m_format = format; }
    void setClipboardTimeout(std::chrono::milliseconds timeout) { m_clipboardTimeout = timeout; }
    // How long a group's list may take to load.
    void setGroupTimeout(std::chrono::milliseconds timeout) { m_groupTimeout = timeout; }

    // Lets the window handle events while it runs; a second run meanwhile
    // returns Busy at once.
    AllGroupsResult run();
    bool isRunning() const { return m_running; }
    // Ends the walk once the group being read is done, without a summary.
    void finishQuietly() { m_finishQuietly = true; }

    // The summary of a walk: a first line, then a line a group.
    QString summaryText(const AllGroupsResult &result) const;

private:
    void walk(const QList<GroupPanelEntry> &entries, AllGroupsResult &result);
    bool stopping() const { return m_finishQuietly || m_watcher.cancelled(); }
    // The file of a group, told apart from the files this walk wrote before.
    GroupFile distinctFile(const QString &groupName);
    WriteResult saveOneFile(const std::vector<FriendGroup> &groups, const QString &filePath);
    QString oneFileName() const;
    QString groupLine(const GroupReport &report) const;

    ExtractionHost m_host;
    GroupWalkWatcher &m_watcher;
    QString m_friendsFolder;
    SaveFormat m_format = SaveFormat::Xls;
    std::chrono::milliseconds m_clipboardTimeout { 2000 };
    std::chrono::milliseconds m_groupTimeout = DefaultGroupTimeout;
    QStringList m_filesWritten;
    bool m_running = false;
    bool m_finishQuietly = false;
};

} // namespace qqf
