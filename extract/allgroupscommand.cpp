#include "allgroupscommand.h"

#include "extract/groupfriends.h"
#include "extract/texts.h"
#include "extract/workbooktext.h"
#include "extract/writeprogress.h"
#include "platform/browser.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <optional>
#include <utility>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

namespace {

qsizetype count(const QList<GroupReport> &groups, GroupOutcome outcome)
{
    return std::count_if(groups.cbegin(), groups.cend(),
                         [outcome](const GroupReport &g) { return g.outcome == outcome; });
}

} // namespace

AllGroupsResult AllGroupsCommand::run()
{
    AllGroupsResult result;
    if (m_running) {
        result.outcome = AllGroupsResult::Outcome::Busy;
        return result;
    }
    const QScopedValueRollback running(m_running, true);
    m_finishQuietly = false;
    m_files.restart();

    m_host.statusBar.setStatusText(texts::extract::StatusExtracting.toString());
    const QList<GroupPanelEntry> entries = m_host.browser.readGroupPanel();
    if (entries.isEmpty()) {
        result.outcome = AllGroupsResult::Outcome::NoPanel;
        result.summary = texts::extract::NoGroupPanel.toString();
        m_host.messageBox.show(result.summary);
        m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
        return result;
    }

    walk(entries, result);
    m_watcher.walkEnded();
    const bool quiet = m_finishQuietly;
    result.summary = m_files.summaryText(result);
    if (count(result.groups, GroupOutcome::Saved) > 0) {
        m_host.progressBar.setValue(100);
        m_host.statusBar.setStatusText(texts::extract::StatusExtracted.toString());
    }
    if (!quiet)
        m_host.messageBox.show(result.summary, texts::extract::AllGroupsTitle.toString());
    m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
    m_host.progressBar.setValue(0);
    return result;
}

void AllGroupsCommand::walk(const QList<GroupPanelEntry> &entries, AllGroupsResult &result)
{
    const int total = int(entries.size());
    const SaveFormat format = m_files.saveFormat();
    const bool oneFile = WritesOneFile(format);
    // For the one file: the groups read, and where their reports are.
    std::vector<GroupFriends> kept;
    QList<qsizetype> keptReports;
    // The text of one group's list may lack its heading; the last one cut
    // stands in, as in step two.
    QString earlierHeading;
    WriteProgress progress(m_host.events,
                           [this](int percent) { m_host.progressBar.setValue(float(percent)); });

    for (const GroupPanelEntry &entry : entries) {
        GroupReport report;
        report.panelName = entry.name;
        report.panelCount = entry.count;
        report.name = entry.name;
        if (stopping()) {
            result.groups.append(report);
            continue;
        }
        if (entry.skipped) {
            report.outcome = GroupOutcome::Skipped;
            result.groups.append(report);
            continue;
        }
        m_watcher.readingGroup(int(result.groups.size()), total, entry.name);

        // Only the user's Cancel cuts a group's loading short; a closing
        // window waits for it.
        const GroupOpening opened = m_host.browser.openGroup(
                entry, m_groupTimeout, [this] { return m_watcher.cancelled(); });
        if (opened != GroupOpening::Loaded) {
            report.outcome = opened == GroupOpening::TimedOut ? GroupOutcome::TimedOut
                    : opened == GroupOpening::Gone            ? GroupOutcome::Gone
                                                              : GroupOutcome::NotRead;
            result.groups.append(report);
            continue;
        }

        std::optional<GroupFriends> group =
                std::move(ReadShownList(m_host, m_clipboardTimeout, earlierHeading, [this] {
                              return m_watcher.cancelled();
                          }).group);
        // Called off while it was read: nothing of it is kept.
        if (m_watcher.cancelled()) {
            result.groups.append(report);
            continue;
        }
        if (group) {
            if (group->headingOnPage())
                earlierHeading = *group->headingOnPage();
            report.friends = group->friendCount();
            report.rows = group->rowCount();
            report.withoutQqAddress = group->withoutQqAddress();
            report.addressNotShown = group->addressNotShown();
            report.complete = group->complete();
            const QString pageName = group->nameOnPage().value_or(QString()).trimmed();
            if (!pageName.isEmpty())
                report.name = pageName;
        }
        if (report.friends == 0) {
            report.outcome = report.rows > 0 ? GroupOutcome::NoQqAddress
                    : entry.count == 0       ? GroupOutcome::Empty
                                             : GroupOutcome::NoList;
            result.groups.append(report);
            continue;
        }

        if (oneFile) {
            report.outcome = GroupOutcome::Saved;
            keptReports.append(result.groups.size());
            kept.push_back(std::move(*group));
            result.groups.append(report);
            continue;
        }
        const GroupFile file = m_files.distinctFile(report.name);
        report.fileName = file.fileName;
        const WriteResult written =
                group->save(format, report.name, file.path, m_host.codec, progress);
        report.outcome = written.saved ? GroupOutcome::Saved : GroupOutcome::NotSaved;
        report.reason = written.reason;
        result.groups.append(report);
    }

    const bool finished = count(result.groups, GroupOutcome::NotRead) == 0;
    if (!finished)
        result.outcome = AllGroupsResult::Outcome::Cancelled;
    m_files.walkEnded(finished);
    if (kept.empty())
        return;
    // A closing window leaves the one file as it was: a walk cut short would
    // replace a complete earlier one, and nobody would be told.
    if (!finished && m_finishQuietly) {
        for (qsizetype at : keptReports) {
            result.groups[at].outcome = GroupOutcome::NotRead;
            result.groups[at].fileName.clear();
        }
        return;
    }

    const QString fileName = m_files.oneFileName(finished);
    m_watcher.writingFile(fileName);
    WriteProgress oneFileProgress(
            m_host.events, [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    m_files.saveInOneFile(kept, keptReports, result.groups, fileName, oneFileProgress);
}

void GroupFiles::restart()
{
    m_fileNames = DistinctNames(CutFileNameFor);
    m_oneFileName = oneFileName(true);
}

void GroupFiles::saveInOneFile(const std::vector<GroupFriends> &kept,
                               const QList<qsizetype> &keptReports, QList<GroupReport> &reports,
                               const QString &fileName, WriteProgress &progress)
{
    m_oneFileName = fileName;
    std::vector<FriendGroup> groups;
    QStringList names;
    for (size_t i = 0; i < kept.size(); ++i) {
        const GroupReport &report = reports[keptReports[qsizetype(i)]];
        groups.push_back({ report.name, kept[i].friends() });
        names.append(report.name);
    }
    const QStringList sheets = SheetNamesFor(names);
    const GroupsWriter write = FormatRow(m_format).writeGroups;
    Q_ASSERT(write);
    const WriteResult written = write(groups, texts::extract::AllGroupsFileName,
                                      QDir(m_friendsFolder).filePath(fileName), progress);
    for (qsizetype i = 0; i < keptReports.size(); ++i) {
        GroupReport &report = reports[keptReports[i]];
        report.fileName = fileName;
        if (FormatRow(m_format).sheetPerGroup)
            report.sheet = sheets[i];
        report.outcome = written.saved ? GroupOutcome::Saved : GroupOutcome::NotSaved;
        report.reason = written.reason;
    }
}

GroupFile GroupFiles::distinctFile(const QString &groupName)
{
    GroupFile file;
    file.safeName = m_fileNames.take(SafeFileName(groupName));
    file.fileName = file.safeName % FormatExtension(m_format);
    file.path = QDir(m_friendsFolder).filePath(file.fileName);
    return file;
}

QString GroupFiles::oneFileName(bool finished) const
{
    // The groups read before a Cancel go into a file of their own, so that a
    // complete earlier file of every group stays as it is.
    return (finished ? texts::extract::AllGroupsFileName
                     : texts::extract::AllGroupsUnfinishedFileName)
            % FormatExtension(m_format);
}

QString GroupFiles::summaryText(const AllGroupsResult &result) const
{
    namespace t = texts::extract;
    const qsizetype groups = result.groups.size();
    const qsizetype saved = count(result.groups, GroupOutcome::Saved);
    const qsizetype notRead = count(result.groups, GroupOutcome::NotRead);
    const QString folder = QDir::toNativeSeparators(m_friendsFolder);
    const bool oneFile = WritesOneFile(m_format);
    const bool oneFileFailed = oneFile
            && std::any_of(result.groups.cbegin(), result.groups.cend(), [](const GroupReport &g) {
                                   return g.outcome == GroupOutcome::NotSaved;
                               });

    // A group saved with fewer friends than its entry counts is no finished
    // extraction: the first line says so before anything else.
    const qsizetype shortGroups =
            std::count_if(result.groups.cbegin(), result.groups.cend(), [](const GroupReport &g) {
                return g.outcome == GroupOutcome::Saved && g.rows < g.panelCount;
            });
    const QString doneHead = shortGroups == 0 ? t::SummaryDone.toString()
                                              : t::SummaryShort.arg(QString::number(shortGroups));

    QString text;
    if (oneFileFailed) {
        const auto failed = std::find_if(
                result.groups.cbegin(), result.groups.cend(),
                [](const GroupReport &g) { return g.outcome == GroupOutcome::NotSaved; });
        text = t::SummaryOneFileFailed.arg(
                QDir::toNativeSeparators(QDir(m_friendsFolder).filePath(m_oneFileName)),
                failed->reason);
    } else if (result.outcome == AllGroupsResult::Outcome::Cancelled) {
        text = oneFile && saved > 0
                ? t::SummaryCancelledInFile.arg(QString::number(saved), m_oneFileName,
                                                QString::number(notRead))
                : t::SummaryCancelled.arg(QString::number(saved), QString::number(notRead));
        if (saved > 0)
            text += t::SummaryCancelledFolder.arg(folder);
        const QString complete = oneFileName(true);
        if (oneFile && saved > 0 && QFileInfo::exists(QDir(m_friendsFolder).filePath(complete)))
            text += t::SummaryCompleteKept.arg(complete);
    } else if (saved == 0) {
        text = t::SummaryNothingSaved.toString();
    } else if (oneFile) {
        text = doneHead
                % t::SummaryOneFile.arg(QString::number(groups), QString::number(saved),
                                        m_oneFileName, folder);
    } else {
        text = doneHead
                % t::SummaryFiles.arg(QString::number(groups), QString::number(saved), folder);
    }
    for (const GroupReport &report : result.groups)
        text += t::GroupLine.arg(report.panelName, groupLine(report));
    return text;
}

QString GroupFiles::groupLine(const GroupReport &report) const
{
    namespace t = texts::extract;
    QString line;
    switch (report.outcome) {
    case GroupOutcome::Saved:
        line = report.sheet.isEmpty()
                ? t::GroupSaved.arg(QString::number(report.friends), report.fileName)
                : t::GroupSavedInSheet.arg(QString::number(report.friends), report.fileName,
                                           report.sheet);
        break;
    case GroupOutcome::NotSaved:
        // The one file's reason is the summary's first line.
        if (WritesOneFile(m_format))
            return t::GroupNotSavedInFile.arg(QString::number(report.friends), report.fileName);
        return t::GroupNotSaved.arg(QString::number(report.friends), report.fileName,
                                    report.reason);
    case GroupOutcome::Empty:
        return t::GroupEmpty.toString();
    case GroupOutcome::NoList:
        return t::GroupNoList.arg(QString::number(report.panelCount));
    case GroupOutcome::NoQqAddress:
        return t::GroupNoQqAddress.arg(QString::number(report.rows));
    case GroupOutcome::TimedOut: {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(m_groupTimeout).count();
        return t::GroupTimedOut.arg(QString::number(seconds));
    }
    case GroupOutcome::Gone:
        return t::GroupGone.toString();
    case GroupOutcome::Skipped:
        return t::GroupSkipped.toString();
    case GroupOutcome::NotRead:
        return t::GroupNotRead.toString();
    }
    if (!report.withoutQqAddress.isEmpty())
        line += t::GroupLeftOut.arg(LeftOutText(report.withoutQqAddress));
    if (!report.addressNotShown.isEmpty())
        line += t::GroupLeftOut.arg(NotShownText(report.addressNotShown));
    if (!report.complete)
        line += t::GroupIncomplete;
    if (report.rows != report.panelCount)
        line += t::GroupCount.arg(QString::number(report.panelCount), QString::number(report.rows));
    return line;
}

} // namespace qqf
