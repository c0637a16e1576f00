#include "extractioncommand.h"

#include "extract/groupfriends.h"
#include "extract/listonpage.h"
#include "extract/texts.h"
#include "extract/writeprogress.h"
#include "platform/browser.h"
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
    const ListOnPage found = ReadListOnPage(m_host, m_clipboardTimeout, m_groupHeading,
                                            [this] { return m_cancelled; });
    if (found.cancelled) {
        m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
        return { ExtractionOutcome::Cancelled, {}, {} };
    }
    if (found.group)
        return found.group->fromText() ? extractList(*found.group) : extractRows(*found.group);

    ExtractionResult result = NoListResult(found);
    if (!result.message.isEmpty())
        show(result, result.message);
    return result;
}

QString EmptyGroupMessage(const QString &groupName)
{
    constexpr qsizetype Shown = 200;
    QStringView name = groupName;
    QString cut;
    if (name.size() > Shown) {
        // Not between the halves of a surrogate pair.
        const qsizetype end = name[Shown - 1].isHighSurrogate() ? Shown - 1 : Shown;
        cut = name.first(end) % u'…';
        name = cut;
    }
    return texts::extract::EmptyGroup.arg(name);
}

ExtractionResult NoListResult(const ListOnPage &found)
{
    if (found.groupPanel)
        return { ExtractionOutcome::GroupHint, {}, texts::extract::GroupPanelHint.toString() };
    if (found.pageText.contains(texts::extract::FocusHintMarker))
        return { ExtractionOutcome::FocusHint, {}, texts::extract::FocusHint.toString() };
    if (found.pageText.contains(texts::extract::CheckboxHintMarker))
        return { ExtractionOutcome::CheckboxHint, {}, texts::extract::CheckboxHint.toString() };
    // A page without a list, such as the inbox: what to open.
    return { ExtractionOutcome::NoList,
             {},
             texts::extract::NoList.arg(texts::extract::OpenGroupGuide) };
}

ExtractionResult ExtractionCommand::extractList(const GroupFriends &list)
{
    ExtractionResult result;
    // Without a name of its own, this list must not be filed under an earlier
    // group's name.
    keepNames(list);
    if (!list.nameOnPage()) {
        result.outcome = ExtractionOutcome::NoGroupName;
        show(result, texts::extract::NoGroupName.toString());
        return result;
    }

    // A group without friends gets no file, as in 提取全部分组: an empty file
    // would read as a list saved.
    if (list.friendCount() == 0) {
        result.outcome = ExtractionOutcome::EmptyGroup;
        show(result, EmptyGroupMessage(m_groupName));
        return result;
    }

    const GroupFile file = GroupFileIn(m_friendsFolder, m_groupName, m_format);
    result.filePath = file.path;
    const WriteResult written = write(list, result.filePath);
    reportSaved(result, file, written);
    return result;
}

ExtractionResult ExtractionCommand::extractRows(const GroupFriends &rows)
{
    ExtractionResult result;
    if (rows.friendCount() == 0) {
        result.outcome = ExtractionOutcome::NoQqAddress;
        QStringList parts;
        if (!rows.withoutQqAddress().isEmpty())
            parts.append(LeftOutText(rows.withoutQqAddress()));
        if (!rows.addressNotShown().isEmpty())
            parts.append(NotShownText(rows.addressNotShown()));
        parts.append(texts::extract::NoQqAddress.toString());
        show(result, parts.join(u'\r'));
        return result;
    }

    // A name the page does not show is asked for, with the page's title to
    // start from; without one, nothing is written.
    std::optional<QString> name = rows.nameOnPage();
    if (!name) {
        name = m_host.messageBox.askText(texts::extract::AskGroupName.toString(), rows.pageTitle());
        if (name)
            *name = name->trimmed();
        if (!name || name->isEmpty()) {
            result.outcome = ExtractionOutcome::NoGroupName;
            return result;
        }
    }
    m_groupName = std::move(*name);
    m_host.groupName.setText(m_groupName);

    const GroupFile file = GroupFileIn(m_friendsFolder, m_groupName, m_format);
    result.filePath = file.path;
    const WriteResult written = write(rows, result.filePath);
    QString notes;
    if (!rows.withoutQqAddress().isEmpty())
        notes += texts::extract::LeftOutNotice.arg(LeftOutText(rows.withoutQqAddress()));
    if (!rows.addressNotShown().isEmpty())
        notes += texts::extract::LeftOutNotice.arg(NotShownText(rows.addressNotShown()));
    // Short of the page's own count, the message says so in its first words.
    if (!rows.complete() && !rows.fewerThanStated())
        notes += texts::extract::ReadingIncomplete.arg(QString::number(rows.friendCount()));
    reportSaved(result, file, written, notes, &rows);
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

WriteResult ExtractionCommand::write(const GroupFriends &group, const QString &filePath)
{
    // The progress bar shows how far the writing has come, and goes back to
    // where it was when nothing was saved.
    const float before = m_host.progressBar.value();
    WriteProgress progress(m_host.events,
                           [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    const WriteResult written = group.save(m_format, m_groupName, filePath, m_host.codec, progress);
    if (!written.saved)
        m_host.progressBar.setValue(before);
    return written;
}

} // namespace qqf
