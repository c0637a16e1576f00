#include "extractioncommand.h"

#include "extract/friendcontacts.h"
#include "extract/friendlinesfile.h"
#include "extract/friendlistfile.h"
#include "extract/friendlistparser.h"
#include "extract/friendsfolder.h"
#include "extract/listrowfriends.h"
#include "extract/texts.h"
#include "extract/vcardfile.h"
#include "extract/writeprogress.h"
#include "extract/xlsxfile.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/messagebox.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QDir>
#include <QScopedValueRollback>

namespace qqf {

using namespace Qt::Literals::StringLiterals;

namespace {

// At most this many names of friends left out are listed in a message.
constexpr qsizetype NamesShown = 10;

// "N 位好友没有QQ号码的邮箱，未提取：甲、乙…".
QString leftOutText(const QStringList &names)
{
    QString text = QString::number(names.size()) % texts::extract::NotQqAddressTail
            % texts::extract::NamesHead
            % names.first(std::min(names.size(), NamesShown)).join(texts::extract::NamesSeparator);
    if (names.size() > NamesShown)
        text += texts::extract::NamesMore;
    return text;
}

} // namespace

QString ExtractionCommand::completionMessage(const QString &groupFileName, const QString &folder)
{
    return texts::extract::CompletionHead % groupFileName % texts::extract::CompletionMiddle
            % QDir::toNativeSeparators(folder) % texts::extract::CompletionTail;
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

    m_host.statusBar.setStatusText(texts::extract::StatusExtracting.toString());
    m_host.clipboard.clear();
    m_host.browser.execCommand(BrowserCommand::SelectAll);
    m_host.browser.execCommand(BrowserCommand::Copy);
    m_host.browser.execCommand(BrowserCommand::Unselect);
    // The browser may hand the copied text over a little later.
    m_host.clipboard.waitForChange(m_clipboardTimeout);
    QString pageText = m_host.clipboard.text();

    ExtractionResult result;
    if (pageText.contains(texts::extract::ListToolbarMarker)) {
        result = extractList(std::move(pageText));
        return result;
    }

    // Not the text of a list: the list may still be on the page, in another
    // frame or in markup whose text is not the list's. The bar shows how far
    // the reading has come, and goes back when it found nothing.
    const float before = m_host.progressBar.value();
    const PageList page = m_host.browser.readList(
            [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    if (!page.rows.isEmpty())
        return extractRows(page);
    if (m_host.progressBar.value() != before)
        m_host.progressBar.setValue(before);

    if (page.groupPanel) {
        result.outcome = ExtractionOutcome::GroupHint;
        show(result, texts::extract::GroupPanelHint.toString());
    } else if (pageText.contains(texts::extract::FocusHintMarker)) {
        result.outcome = ExtractionOutcome::FocusHint;
        show(result, texts::extract::FocusHint.toString());
    } else if (pageText.contains(texts::extract::CheckboxHintMarker)) {
        result.outcome = ExtractionOutcome::CheckboxHint;
        show(result, texts::extract::CheckboxHint.toString());
    }
    return result;
}

ExtractionResult ExtractionCommand::extractList(QString pageText)
{
    ExtractionResult result;
    FriendList list = ParseFriendList(std::move(pageText), m_groupHeading);
    // Without a name of its own, this list must not be filed under an earlier
    // group's name.
    const bool nameCut = list.groupName.has_value();
    keepNames(list);
    if (!nameCut) {
        result.outcome = ExtractionOutcome::NoGroupName;
        show(result, texts::extract::NoGroupName.toString());
        return result;
    }

    const GroupFile file = GroupFileIn(m_friendsFolder, m_groupName, m_format);
    result.filePath = file.path;
    const WriteResult written = writeList(list, result.filePath);
    reportSaved(result, file, written);
    return result;
}

ExtractionResult ExtractionCommand::extractRows(const PageList &page)
{
    ExtractionResult result;
    const RowFriends found = FriendsOfRows(page.rows, texts::extract::MailSuffix);
    if (found.friends.empty()) {
        result.outcome = ExtractionOutcome::NoQqAddress;
        show(result, leftOutText(found.withoutQqAddress) % u'\r' % texts::extract::NoQqAddress);
        return result;
    }

    // A name the page does not show is asked for, with the page's title to
    // start from; without one, nothing is written.
    std::optional<QString> name = GroupNameOfPage(page);
    if (!name) {
        name = m_host.messageBox.askText(texts::extract::AskGroupName.toString(), page.title);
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
    const WriteResult written = writeFriends(FriendViews(found.friends), result.filePath);
    QString notes;
    if (!found.withoutQqAddress.isEmpty())
        notes += texts::extract::NotQqAddressHead % leftOutText(found.withoutQqAddress);
    if (!page.complete)
        notes += texts::extract::ReadingIncompleteHead % QString::number(found.friends.size())
                % texts::extract::ReadingIncompleteTail;
    reportSaved(result, file, written, notes);
    return result;
}

void ExtractionCommand::reportSaved(ExtractionResult &result, const GroupFile &file,
                                    const WriteResult &written, const QString &notes)
{
    if (!written.saved) {
        result.outcome = ExtractionOutcome::NotSaved;
        show(result,
             texts::extract::NotSavedHead % QDir::toNativeSeparators(result.filePath)
                     % texts::extract::NotSavedMiddle % written.reason);
        return;
    }

    result.outcome = ExtractionOutcome::Saved;
    m_host.progressBar.setValue(100);
    m_host.statusBar.setStatusText(texts::extract::StatusExtracted.toString());
    // The text file's message names the group; the other formats' name the
    // file, so that it is found among the group's files of other kinds.
    QString completion = completionMessage(
            m_format == SaveFormat::Xls ? file.safeName : file.fileName, m_friendsFolder);
    if (written.replacedCharacters > 0)
        completion += texts::extract::ReplacedCharactersHead
                % QString::number(written.replacedCharacters)
                % texts::extract::ReplacedCharactersTail;
    completion += notes;
    show(result, completion, texts::extract::CompletionTitle.toString());
    m_host.browser.stop();
    m_host.statusBar.setStatusText(texts::extract::StatusReady.toString());
    m_host.progressBar.setValue(0);
}

void ExtractionCommand::keepNames(FriendList &list)
{
    if (list.groupHeading) {
        m_groupHeading = std::move(*list.groupHeading);
        m_host.groupHeading.setText(m_groupHeading);
    }
    if (list.groupName) {
        m_groupName = std::move(*list.groupName);
        m_host.groupName.setText(m_groupName);
    }
}

WriteResult ExtractionCommand::writeList(const FriendList &list, const QString &filePath)
{
    if (m_format == SaveFormat::Xls)
        return WriteFriendList(list, filePath, m_host.codec, m_host.events);
    return writeFriends(FriendsOf(list), filePath);
}

WriteResult ExtractionCommand::writeFriends(const std::vector<Friend> &friends,
                                            const QString &filePath)
{
    // The progress bar shows how far the writing has come, and goes back to
    // where it was when nothing was saved.
    const float before = m_host.progressBar.value();
    WriteProgress progress(m_host.events,
                           [this](int percent) { m_host.progressBar.setValue(float(percent)); });
    const WriteResult written = m_format == SaveFormat::Xls
            ? WriteFriendLines(friends, filePath, m_host.codec, progress)
            : m_format == SaveFormat::Xlsx
            ? WriteXlsxFile(friends, m_groupName, filePath, progress)
            : WriteVCardFile(friends, m_groupName, filePath, progress);
    if (!written.saved)
        m_host.progressBar.setValue(before);
    return written;
}

} // namespace qqf
