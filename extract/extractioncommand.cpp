#include "extractioncommand.h"

#include "browser.h"
#include "clipboard.h"
#include "friendcontacts.h"
#include "friendlistfile.h"
#include "friendlistparser.h"
#include "friendsfolder.h"
#include "messagebox.h"
#include "safefilename.h"
#include "statusbar.h"
#include "textbox.h"
#include "texts.h"
#include "vcardfile.h"
#include "writeprogress.h"
#include "xlsxfile.h"

#include <QDir>
#include <QScopedValueRollback>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

QString ExtractionCommand::completionMessage(const QString &groupFileName, const QString &folder)
{
    return texts::CompletionHead % groupFileName % texts::CompletionMiddle
            % QDir::toNativeSeparators(folder) % texts::CompletionTail;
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

    m_host.statusBar.setStatusText(texts::StatusExtracting.toString());
    m_host.clipboard.clear();
    m_host.browser.execCommand(BrowserCommand::SelectAll);
    m_host.browser.execCommand(BrowserCommand::Copy);
    m_host.browser.execCommand(BrowserCommand::Unselect);
    // The browser may hand the copied text over a little later.
    m_host.clipboard.waitForChange(m_clipboardTimeout);
    QString pageText = m_host.clipboard.text();

    ExtractionResult result;
    if (pageText.contains(texts::ListToolbarMarker)) {
        result = extractList(std::move(pageText));
    } else if (pageText.contains(texts::FocusHintMarker)) {
        result.outcome = ExtractionOutcome::FocusHint;
        show(result, texts::FocusHint.toString());
    } else if (pageText.contains(texts::CheckboxHintMarker)) {
        result.outcome = ExtractionOutcome::CheckboxHint;
        show(result, texts::CheckboxHint.toString());
    }
    return result;
}

ExtractionResult ExtractionCommand::extractList(QString pageText)
{
    ExtractionResult result;
    const FriendList list =
            ParseFriendList(std::move(pageText), m_host.groupHeading, m_host.groupName);
    // The name box may still hold an earlier group's name; this list must not
    // be filed under it.
    if (!list.groupNameCut) {
        result.outcome = ExtractionOutcome::NoGroupName;
        show(result, texts::NoGroupName.toString());
        return result;
    }

    // The text file's message names the group; the other formats' name the
    // file, so that it is found among the group's files of other kinds.
    const QString fileName = m_format == SaveFormat::Xls
            ? SafeFileName(m_host.groupName.text())
            : SafeFileName(m_host.groupName.text()) % FormatExtension(m_format);
    result.filePath = GroupFilePath(m_friendsFolder, m_host.groupName.text(), m_format);
    const WriteResult written = writeList(list, result.filePath);
    if (!written.saved) {
        result.outcome = ExtractionOutcome::NotSaved;
        show(result,
             texts::NotSavedHead % QDir::toNativeSeparators(result.filePath)
                     % texts::NotSavedMiddle % written.reason);
        return result;
    }

    result.outcome = ExtractionOutcome::Saved;
    m_host.progressBar.setValue(100);
    m_host.statusBar.setStatusText(texts::StatusExtracted.toString());
    QString completion = completionMessage(fileName, m_friendsFolder);
    if (written.replacedCharacters > 0)
        completion += texts::ReplacedCharactersHead % QString::number(written.replacedCharacters)
                % texts::ReplacedCharactersTail;
    show(result, completion, texts::CompletionTitle.toString());
    m_host.browser.stop();
    m_host.statusBar.setStatusText(texts::StatusReady.toString());
    m_host.progressBar.setValue(0);
    return result;
}

WriteResult ExtractionCommand::writeList(const FriendList &list, const QString &filePath)
{
    if (m_format == SaveFormat::Xls)
        return WriteFriendList(list, filePath, m_host.codec, m_host.events);

    // The progress bar shows how far the writing has come, and goes back to
    // where it was when nothing was saved.
    const float before = m_host.progressBar.value();
    WriteProgress progress(m_host.events,
                           [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    const std::vector<Friend> friends = FriendsOf(list);
    const QString groupName = m_host.groupName.text();
    const WriteResult written = m_format == SaveFormat::Xlsx
            ? WriteXlsxFile(friends, groupName, filePath, progress)
            : WriteVCardFile(friends, groupName, filePath, progress);
    if (!written.saved)
        m_host.progressBar.setValue(before);
    return written;
}

} // namespace qqf
