#pragma once

#include "extract/distinctnames.h"
#include "extract/extractioncommand.h"
#include "extract/friendcontacts.h"
#include "extract/safefilename.h"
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
    Skipped,     // its entry is not opened: it may be a row of a list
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

class WriteProgress;

// The files of a walk through groups, and its summary: 提取全部分组's, and the
// CardDAV export's for the groups it reads, so that both name and write their
// files alike.
class GroupFiles
{
public:
    void setFriendsFolder(const QString &folder) { m_friendsFolder = folder; }
    const QString &friendsFolder() const { return m_friendsFolder; }
    void setSaveFormat(SaveFormat format) { m_format = format; }
    SaveFormat saveFormat() const { return m_format; }
    // How long a group's list could take to load, for the summary's line of
    // one that took longer.
    void setGroupTimeout(std::chrono::milliseconds timeout) { m_groupTimeout = timeout; }

    // A new walk: no file named yet, the one file a finished walk's.
    void restart();
    // The file of a group, told apart from the files this walk named before.
    GroupFile distinctFile(const QString &groupName);
    // Writes the groups kept for the one file (their reports at `keptReports`)
    // into `fileName` in the friends' folder, and tells each report where its
    // group went; the summary then names that file.
    void saveInOneFile(const std::vector<GroupFriends> &kept, const QList<qsizetype> &keptReports,
                       QList<GroupReport> &reports, const QString &fileName,
                       WriteProgress &progress);
    // The one file's name: "全部分组" for a finished walk, "全部分组（未完成）" else.
    QString oneFileName(bool finished) const;
    // The walk ended, read to its end or not: the summary names that one file.
    void walkEnded(bool finished) { m_oneFileName = oneFileName(finished); }

    // The summary of a walk: a first line, then a line a group.
    QString summaryText(const AllGroupsResult &result) const;

private:
    QString groupLine(const GroupReport &report) const;

    QString m_friendsFolder;
    SaveFormat m_format = SaveFormat::Xls;
    std::chrono::milliseconds m_groupTimeout {};
    // The file names this walk gave, told apart without regard to case, as
    // Windows does.
    DistinctNames m_fileNames { CutFileNameFor };
    QString m_oneFileName; // the one file of the last walk
};

// "提取全部分组": reads the QQ-friend groups of the address book's group panel,
// opens each in turn as a click would, waits for its list, reads it as step
// two does and saves it as step two would. With the text file, each group
// goes into a file of its own; with the workbook or the contacts, all groups
// go into one file, "全部分组.xlsx" or "全部分组.vcf", written once the last
// group is read. A summary says what became of each group.
//
// Called off by the watcher, the walk stops at once: the group being read is
// left out (one being written is finished), and the groups read before go
// into "全部分组（未完成）.xlsx" (or .vcf), never over a complete "全部分组"
// file. finishQuietly() (the window closes) lets the group being read finish
// first, writes no one file, and says nothing at the end.
class AllGroupsCommand
{
public:
    static constexpr std::chrono::milliseconds DefaultGroupTimeout { 20000 };

    AllGroupsCommand(ExtractionHost host, GroupWalkWatcher &watcher)
        : m_host(host), m_watcher(watcher)
    {
        m_files.setGroupTimeout(m_groupTimeout);
    }

    void setFriendsFolder(const QString &folder) { m_files.setFriendsFolder(folder); }
    void setSaveFormat(SaveFormat format) { m_files.setSaveFormat(format); }
    void setClipboardTimeout(std::chrono::milliseconds timeout) { m_clipboardTimeout = timeout; }
    // How long a group's list may take to load.
    void setGroupTimeout(std::chrono::milliseconds timeout)
    {
        m_groupTimeout = timeout;
        m_files.setGroupTimeout(timeout);
    }

    // Lets the window handle events while it runs; a second run meanwhile
    // returns Busy at once.
    AllGroupsResult run();
    bool isRunning() const { return m_running; }
    // Ends the walk once the group being read is done, without a summary.
    void finishQuietly() { m_finishQuietly = true; }

private:
    void walk(const QList<GroupPanelEntry> &entries, AllGroupsResult &result);
    bool stopping() const { return m_finishQuietly || m_watcher.cancelled(); }

    ExtractionHost m_host;
    GroupWalkWatcher &m_watcher;
    GroupFiles m_files;
    std::chrono::milliseconds m_clipboardTimeout { 2000 };
    std::chrono::milliseconds m_groupTimeout = DefaultGroupTimeout;
    bool m_running = false;
    bool m_finishQuietly = false;
};

} // namespace qqf
