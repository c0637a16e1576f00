#include "listonpage.h"

#include "extract/framedlisttext.h"
#include "extract/rowboundaries.h"
#include "extract/texts.h"

#include <QStringBuilder>

namespace qqf {

namespace {

// A list cut from the copied text: saved under the name the text gives.
void judgeList(ListOnPage &found)
{
    const GroupFriends &list = *found.group;
    if (!list.nameOnPage()) {
        found.outcome = ExtractionOutcome::NoGroupName;
        found.message = texts::extract::NoGroupName.toString();
        return;
    }
    found.name = *list.nameOnPage();
    // A group without friends gets no file, as in 提取全部分组: an empty file
    // would read as a list saved.
    if (list.friendCount() == 0) {
        found.outcome = ExtractionOutcome::EmptyGroup;
        found.message = EmptyGroupMessage(found.name);
        return;
    }
    found.outcome = ExtractionOutcome::Saved;
}

// The rows a page draws: saved when some have a QQ number's address, under
// the name the page shows.
void judgeRows(ListOnPage &found)
{
    const GroupFriends &rows = *found.group;
    if (rows.friendCount() == 0) {
        found.outcome = ExtractionOutcome::NoQqAddress;
        QStringList parts;
        if (!rows.withoutQqAddress().isEmpty())
            parts.append(LeftOutText(rows.withoutQqAddress()));
        if (!rows.addressNotShown().isEmpty())
            parts.append(NotShownText(rows.addressNotShown()));
        parts.append(texts::extract::NoQqAddress.toString());
        found.message = parts.join(u'\r');
        return;
    }
    if (!rows.nameOnPage()) {
        found.outcome = ExtractionOutcome::NoGroupName;
        return;
    }
    found.name = *rows.nameOnPage();
    found.outcome = ExtractionOutcome::Saved;
}

// What step two says of a page without a list: a hint, or what to open.
ExtractionResult NoListResult(bool groupPanel, QStringView pageText)
{
    if (groupPanel)
        return { ExtractionOutcome::GroupHint, {}, texts::extract::GroupPanelHint.toString() };
    if (pageText.contains(texts::extract::FocusHintMarker))
        return { ExtractionOutcome::FocusHint, {}, texts::extract::FocusHint.toString() };
    if (pageText.contains(texts::extract::CheckboxHintMarker))
        return { ExtractionOutcome::CheckboxHint, {}, texts::extract::CheckboxHint.toString() };
    // A page without a list, such as the inbox: what to open.
    return { ExtractionOutcome::NoList,
             {},
             texts::extract::NoList.arg(texts::extract::OpenGroupGuide) };
}

} // namespace

ListOnPage ReadListOnPage(QString copiedText, QStringView earlierHeading,
                          const DrawnRows &drawnRows)
{
    ListOnPage found;
    if (copiedText.contains(texts::extract::ListToolbarMarker)) {
        FriendList list = ParseFriendList(std::move(copiedText), earlierHeading);
        // Where the page draws the list's rows, they tell where a nickname
        // that ends in digits ends and its number begins.
        if (!list.records.empty() && drawnRows)
            TakeNumbersFromRows(list.records, drawnRows(RowsWanted::Numbers).rows,
                                texts::extract::MailSuffix);
        found.group.emplace(std::move(list));
        judgeList(found);
        return found;
    }

    // Not the text of a list: the list may still be on the page, in another
    // frame or in markup whose text is not the list's.
    const PageList page = drawnRows ? drawnRows(RowsWanted::List)
                                    : ReadFramedListText(copiedText, texts::extract::MailSuffix);
    if (page.cancelled) {
        found.outcome = ExtractionOutcome::Cancelled;
        return found;
    }
    if (!page.rows.isEmpty()) {
        found.group.emplace(page);
        judgeRows(found);
        return found;
    }
    const ExtractionResult hint = NoListResult(page.groupPanel, copiedText);
    found.outcome = hint.outcome;
    found.message = hint.message;
    return found;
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

} // namespace qqf
