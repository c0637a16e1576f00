#include "listreader.h"

#include "platform/qt/pagescript.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// How often the reading is asked how far it has come, how often a wait for
// its answer looks at `stop`, and how long beyond its own bound the program
// waits for the reading.
constexpr int PollIntervalMs = 50;
constexpr int StopCheckMs = 25;
constexpr std::chrono::milliseconds AnswerGrace { 5000 };
// After Cancel, how long the reading may take to hand over what it read.
constexpr std::chrono::milliseconds CancelGrace { 400 };

const QString &readerSource()
{
    static const QString source = ReaderScript(u":/qqfriends/listreader.js"_s);
    return source;
}

const QString &pollSource()
{
    static const QString source = ScriptResource(u":/qqfriends/listreader-poll.js"_s);
    return source;
}

const QString &cancelSource()
{
    static const QString source = ScriptResource(u":/qqfriends/listreader-cancel.js"_s);
    return source;
}

// Runs `script` in the isolated world and waits for its answer until
// `deadline`, asking `stop` every little while; nothing when the page went,
// the deadline passed or `stop` said so.
std::optional<QVariant> askPage(const QPointer<QWebEnginePage> &page, const QString &script,
                                const QDeadlineTimer &deadline, const std::function<bool()> &stop)
{
    if (!page)
        return std::nullopt;
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant &value) { *answer = value; });
    while (!answer->has_value() && page && !deadline.hasExpired()) {
        if (stop && stop())
            return std::nullopt;
        PauseHandlingEvents(int(std::min<qint64>(StopCheckMs, deadline.remainingTime())));
    }
    return *answer;
}

class Collected
{
public:
    // Takes one answer of the reading: its rows so far and what it found
    // around them. False when the answer is none of the reading's.
    bool take(const QVariant &answer)
    {
        const QVariantMap state = answer.toMap();
        if (state.isEmpty())
            return false;
        const QVariantList rows = state.value(u"rows"_s).toList();
        for (const QVariant &row : rows) {
            const QVariantMap fields = row.toMap();
            m_list.rows.append({ fields.value(u"name"_s).toString(),
                                 fields.value(u"addresses"_s).toStringList() });
        }
        const QVariantMap meta = state.value(u"meta"_s).toMap();
        if (!meta.isEmpty()) {
            m_list.heading = meta.value(u"heading"_s).toString();
            m_list.openGroup = meta.value(u"openGroup"_s).toString();
            m_list.title = meta.value(u"title"_s).toString();
            m_list.groupPanel = meta.value(u"groupPanel"_s).toBool();
            m_list.statedCount = meta.value(u"statedCount"_s, -1).toInt();
        }
        m_boundMs = state.value(u"boundMs"_s, m_boundMs).toLongLong();
        m_progress = state.value(u"progress"_s).toInt();
        m_done = state.value(u"done"_s).toBool();
        if (m_done) {
            m_list.complete = state.value(u"complete"_s, true).toBool();
            m_list.cancelled = state.value(u"cancelled"_s).toBool();
        }
        return true;
    }

    bool done() const { return m_done; }
    int progress() const { return m_progress; }
    qint64 boundMs() const { return m_boundMs; }
    // What was read; `complete` only when the reading came to its end.
    PageList result(bool ended)
    {
        if (!ended)
            m_list.complete = false;
        return std::move(m_list);
    }

private:
    PageList m_list;
    qint64 m_boundMs = 0;
    int m_progress = 0;
    bool m_done = false;
};

// The reading's script with its bounds.
QString startSource(const ListReadingLimits &limits, bool digitNamesOnly)
{
    return QString(readerSource())
            .replace(u"new Reading(LIMITS)"_s,
                     u"new Reading({ timeoutMs: %1, maxRows: %2, "
                     "batchMs: %3, revealMs: %4, digitNamesOnly: %5 })"_s
                             .arg(qint64(limits.timeout.count()))
                             .arg(limits.maxRows)
                             .arg(qint64(limits.batchWait.count()))
                             .arg(qint64(limits.revealWait.count()))
                             .arg(digitNamesOnly ? u"true"_s : u"false"_s));
}

} // namespace

PageList ReadDigitNamedRows(QWebEnginePage *page, ListReadingLimits limits)
{
    Collected collected;
    if (!page)
        return collected.result(false);
    // The reading answers at once: its answer ends the wait, no polling.
    auto answer = std::make_shared<std::optional<QVariant>>();
    QEventLoop loop;
    const QPointer<QEventLoop> waiting(&loop);
    page->runJavaScript(startSource(limits, true), QWebEngineScript::ApplicationWorld,
                        [answer, waiting](const QVariant &value) {
                            *answer = value;
                            if (waiting)
                                waiting->quit();
                        });
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(limits.answerWait, &loop, &QEventLoop::quit);
    loop.exec();
    if (!answer->has_value() || !collected.take(**answer))
        return collected.result(false);
    return collected.result(collected.done());
}

PageList ReadPageList(QWebEnginePage *page, const std::function<void(int percent)> &progress,
                      const std::function<bool()> &stop, ListReadingLimits limits)
{
    const QPointer<QWebEnginePage> watched(page);
    const QString start = startSource(limits, false);
    Collected collected;
    const auto answerBy = [&limits] { return QDeadlineTimer(limits.answerWait); };
    std::optional<QVariant> answer = askPage(watched, start, answerBy(), stop);
    if (!answer || !collected.take(*answer))
        return collected.result(false);
    // The reading's own bound, which grows with the count the page states.
    QDeadlineTimer deadline(std::chrono::milliseconds(collected.boundMs()) + AnswerGrace);
    // The bar stays as it was until the reading has come some way: most
    // lists are read at once.
    int shown = 0;
    while (!collected.done()) {
        if (collected.progress() != shown && progress) {
            shown = collected.progress();
            progress(shown);
        }
        if (stop && stop()) {
            // What the reading had read is handed over with its end.
            answer = askPage(watched, cancelSource(), QDeadlineTimer(CancelGrace), {});
            if (answer)
                collected.take(*answer);
            PageList list = collected.result(collected.done());
            list.cancelled = true;
            list.complete = false;
            return list;
        }
        if (deadline.hasExpired() || !watched)
            break;
        PauseHandlingEvents(PollIntervalMs);
        QDeadlineTimer by = answerBy();
        if (by.deadline() > deadline.deadline())
            by = deadline;
        answer = askPage(watched, pollSource(), by, stop);
        if (stop && stop())
            continue;
        // The page went, or stopped answering: what was read is kept.
        if (!answer || !collected.take(*answer))
            break;
    }
    // Given up on: the reading ends whenever the page answers again.
    if (!collected.done() && watched)
        watched->runJavaScript(cancelSource(), QWebEngineScript::ApplicationWorld);
    return collected.result(collected.done());
}

} // namespace qqf
