/*
 * Reads a page's list by starting a script in the page and polling it until it reports that it is
 * done. An answer is a map with the progress so far or, at the end, the result. The page can be
 * deleted while events are handled between polls, which the QPointer reveals. A loop that ends
 * early gives an empty list marked incomplete.
 */
#include "listreader.h"

#include "platform/qt/pagescript.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QVariantMap>
#include <QWebEnginePage>

#include <optional>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// How often the reading is asked how far it has come, and how long beyond
// its own bound the program waits for a page that stopped answering.
constexpr int PollIntervalMs = 50;
constexpr std::chrono::milliseconds AnswerGrace { 15000 };

const QString &readerSource()
{
    static const QString source = ScriptResource(u":/qqfriends/listreader.js"_s);
    return source;
}

constexpr auto PollSource = uR"((function () {
    var reading = window.__qqfListReading;
    return reading ? reading.poll() : null;
})())";

// A missing key reads as empty or false, so a result without "complete" counts as incomplete.
PageList pageListFrom(const QVariantMap &result)
{
    PageList list;
    const QVariantList rows = result.value(u"rows"_s).toList();
    list.rows.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QVariantMap fields = row.toMap();
        list.rows.append({ fields.value(u"name"_s).toString(),
                           fields.value(u"addresses"_s).toStringList() });
    }
    list.heading = result.value(u"heading"_s).toString();
    list.openGroup = result.value(u"openGroup"_s).toString();
    list.title = result.value(u"title"_s).toString();
    list.groupPanel = result.value(u"groupPanel"_s).toBool();
    list.complete = result.value(u"complete"_s).toBool();
    return list;
}

} // namespace

PageList ReadPageList(QWebEnginePage *page, const std::function<void(int percent)> &progress,
                      ListReadingLimits limits)
{
    const QPointer<QWebEnginePage> watched(page);
    // One deadline covers the start and the polls together: 60000 + 15000 = 75000 ms with the
    // default limits.
    const QDeadlineTimer deadline(limits.timeout + AnswerGrace);
    // The shared source stays unchanged, as the limits go into a copy. arg() works on the short
    // snippet alone, so a percent sign in the script cannot be taken for a place marker.
    const QString start = QString(readerSource())
                                  .replace(u"new Reading(LIMITS)"_s,
                                           u"new Reading({ timeoutMs: %1, maxRows: %2 })"_s
                                                   .arg(qint64(limits.timeout.count()))
                                                   .arg(limits.maxRows));
    std::optional<QVariant> answer = AskPage(watched, start, deadline);
    // No percentage is -1, so a first progress of 0 is reported too.
    int shown = -1;
    while (answer && watched) {
        const QVariantMap state = answer->toMap();
        // A null answer becomes an empty map; the poll gives null when the document holds no
        // reading.
        if (state.isEmpty())
            break;
        if (state.value(u"done"_s).toBool())
            return pageListFrom(state.value(u"result"_s).toMap());
        const int percent = state.value(u"progress"_s).toInt();
        if (percent != shown && progress) {
            shown = percent;
            progress(percent);
        }
        if (deadline.hasExpired())
            break;
        PauseHandlingEvents(PollIntervalMs);
        if (!watched)
            break;
        answer = AskPage(watched, QString::fromUtf16(PollSource), deadline);
    }
    // The page went, or stopped answering: nothing was read to the end.
    PageList nothing;
    nothing.complete = false;
    return nothing;
}

} // namespace qqf
