#include "extractioncommand.h"

#include "extract/groupfriends.h"
#include "extract/texts.h"
#include "extract/writeprogress.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QDir>
#include <QScopedValueRollback>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

QString ExtractionCommand::completionMessage(const QString &groupFileName, const QString &folder)
{
    return texts::extract::Completion.arg(groupFileName, QDir::toNativeSeparators(folder));
}

QString ExtractionCommand::shortReadMessage(const QString &groupFileName, const QString &folder,
                                            qsizetype read, int stated)
{
    namespace t = texts::extract;
    return t::ShortRead.arg(QString::number(read), QString::number(stated), groupFileName,
                            QDir::toNativeSeparators(folder));
}

// Keeps the text in the result as well, so that the caller can tell what the user was shown.
void ExtractionCommand::show(ExtractionResult &result, const QString &text, const QString &title)
{
    result.message = text;
    m_host.messageBox.show(text, title);
}

ExtractionResult ExtractionCommand::run()
{
    if (m_running)
        return { ExtractionOutcome::Busy, {}, {} };
    const QScopedValueRollback running(m_running, true);
    m_cancelled = false;

    m_host.statusBar.setStatusText(texts::extract::StatusExtracting.toString());
    const ListOnPage found = ReadShownList(m_host, m_clipboardTimeout, m_groupHeading,
                                           [this] { return m_cancelled; });
    if (found.outcome == ExtractionOutcome::Cancelled) {
        m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
        return { ExtractionOutcome::Cancelled, {}, {} };
    }
    if (found.group)
        return save(found);

    ExtractionResult result { found.outcome, {}, found.message };
    if (!result.message.isEmpty())
        show(result, result.message);
    return result;
}

ListOnPage ReadShownList(const ExtractionHost &host, std::chrono::milliseconds clipboardTimeout,
                         QStringView earlierHeading, const std::function<bool()> &stop)
{
    host.clipboard.clear();
    host.browser.execCommand(BrowserCommand::SelectAll);
    host.browser.execCommand(BrowserCommand::Copy);
    host.browser.execCommand(BrowserCommand::Unselect);
    // The browser may hand the copied text over a little later.
    host.clipboard.waitForChange(clipboardTimeout);

    const auto drawnRows = [&](RowsWanted wanted) {
        // Only rows whose name ends in a digit can tell a number apart, and
        // the copied text holds no rows beyond those drawn.
        if (wanted == RowsWanted::Numbers)
            return host.browser.readDigitNamedRows();
        // The bar shows how far the reading has come, and goes back when it
        // found nothing.
        const float before = host.progressBar.value();
        PageList page = host.browser.readList(
                [&host](int percent) { host.progressBar.setValue(float(percent)); }, stop);
        if (page.cancelled || (page.rows.isEmpty() && host.progressBar.value() != before))
            host.progressBar.setValue(before);
        return page;
    };
    return ReadListOnPage(host.clipboard.text(), earlierHeading, drawnRows);
}

ExtractionResult ExtractionCommand::save(const ListOnPage &found)
{
    const GroupFriends &group = *found.group;
    ExtractionResult result;
    // Without a name of its own, a list must not be filed under an earlier
    // group's name.
    if (group.fromText())
        keepNames(group);

    QString name = found.name;
    if (found.wantsName()) {
        // A name the page does not show is asked for, with the page's title
        // to start from; without one, nothing is written.
        std::optional<QString> asked = m_host.messageBox.askText(
                texts::extract::AskGroupName.toString(), group.pageTitle());
        if (asked)
            *asked = asked->trimmed();
        if (!asked || asked->isEmpty()) {
            result.outcome = ExtractionOutcome::NoGroupName;
            return result;
        }
        name = std::move(*asked);
    } else if (!found.toSave()) {
        result.outcome = found.outcome;
        show(result, found.message);
        return result;
    }
    if (!group.fromText()) {
        m_groupName = std::move(name);
        m_host.groupName.setText(m_groupName);
    }

    const GroupFile file = GroupFileIn(m_friendsFolder, m_groupName, m_format);
    result.filePath = file.path;
    const WriteResult written = write(group, result.filePath);
    if (group.fromText()) {
        reportSaved(result, file, written);
        return result;
    }
    QString notes;
    if (!group.withoutQqAddress().isEmpty())
        notes += texts::extract::LeftOutNotice.arg(LeftOutText(group.withoutQqAddress()));
    if (!group.addressNotShown().isEmpty())
        notes += texts::extract::LeftOutNotice.arg(NotShownText(group.addressNotShown()));
    // Short of the page's own count, the message says so in its first words.
    if (!group.complete() && !group.fewerThanStated())
        notes += texts::extract::ReadingIncomplete.arg(QString::number(group.friendCount()));
    reportSaved(result, file, written, notes, &group);
    return result;
}

void ExtractionCommand::reportSaved(ExtractionResult &result, const GroupFile &file,
                                    const WriteResult &written, const QString &notes,
                                    const GroupFriends *rows)
{
    if (!written.saved) {
        result.outcome = ExtractionOutcome::NotSaved;
        show(result,
             texts::extract::NotSaved.arg(QDir::toNativeSeparators(result.filePath),
                                          written.reason));
        return;
    }

    result.outcome = ExtractionOutcome::Saved;
    m_host.progressBar.setValue(100);
    m_host.statusBar.setStatusText(texts::extract::StatusExtracted.toString());
    // The text file's message names the group; the other formats' name the
    // file, so that it is found among the group's files of other kinds.
    const QString &shownName = FormatRow(m_format).namedByGroup ? file.safeName : file.fileName;
    QString completion = rows && rows->fewerThanStated()
            ? shortReadMessage(shownName, m_friendsFolder, rows->rowCount(), rows->statedCount())
            : completionMessage(shownName, m_friendsFolder);
    if (written.replacedCharacters > 0)
        completion +=
                texts::extract::ReplacedCharacters.arg(QString::number(written.replacedCharacters));
    completion += notes;
    show(result, completion, texts::extract::CompletionTitle.toString());
    m_host.browser.stop();
    m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
    m_host.progressBar.setValue(0);
}

// Each is replaced only if the page shows it; otherwise the value from an earlier run stays. That
// is why extractList() asks the list itself, not m_groupName, whether there is a name.
void ExtractionCommand::keepNames(const GroupFriends &list)
{
    if (list.headingOnPage()) {
        m_groupHeading = *list.headingOnPage();
        m_host.groupHeading.setText(m_groupHeading);
    }
    if (list.nameOnPage()) {
        m_groupName = *list.nameOnPage();
        m_host.groupName.setText(m_groupName);
    }
}

// Saves under m_groupName, which the caller must have set for this group.
WriteResult ExtractionCommand::write(const GroupFriends &group, const QString &filePath)
{
    // The progress bar shows how far the writing has come, and goes back to
    // where it was when nothing was saved.
    const float before = m_host.progressBar.value();
    WriteProgress progress(m_host.events,
                           [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    const WriteResult written = group.save(m_format, m_groupName, filePath, m_host.codec, progress);
    // After a success the bar is left where the writing put it, for reportSaved() to finish.
    if (!written.saved)
        m_host.progressBar.setValue(before);
    return written;
}

} // namespace qqf
