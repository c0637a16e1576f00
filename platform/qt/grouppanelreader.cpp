#include "grouppanelreader.h"

#include "platform/qt/pagescript.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>
#include <QWebEnginePage>

using namespace Qt::StringLiterals;

namespace qqf {
namespace {

// How often a group that is being opened is looked at, and how long a page
// that does not answer at all is given.
constexpr int PollIntervalMs = 100;
constexpr std::chrono::milliseconds AnswerBound { 10000 };

const QString &panelSource()
{
    static const QString source = ReaderScript(u":/qqfriends/grouppanel.js"_s);
    return source;
}

// What the command script answers where the document has no reader yet.
const QString NotInstalled = u"not installed"_s;

// The script with its command; an entry goes in as JSON, which JavaScript
// reads as a literal, so that nothing of the page's text is ever code.
QString commandScript(const QString &command, const GroupPanelEntry *entry = nullptr)
{
    static const QString run = ScriptResource(u":/qqfriends/grouppanel-run.js"_s);
    QString arguments = u"'"_s + command + u"'"_s;
    if (entry) {
        const QJsonObject fields { { u"name"_s, entry->name },
                                   { u"count"_s, entry->count },
                                   { u"address"_s, entry->address },
                                   { u"frame"_s, entry->frame },
                                   { u"index"_s, entry->index } };
        arguments += u", "_s
                + QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
    }
    return QString(run).replace(u"(ARGUMENTS)"_s, u"("_s + arguments + u')');
}

// Runs a command of the reader, which is sent to a document only once: the
// commands that follow, a poll every 100 ms among them, find it there.
std::optional<QVariant> askPanel(const QPointer<QWebEnginePage> &page, const QString &command,
                                 const QDeadlineTimer &deadline,
                                 const GroupPanelEntry *entry = nullptr)
{
    const QString script = commandScript(command, entry);
    std::optional<QVariant> answer = AskPage(page, script, deadline);
    if (answer && answer->typeId() == QMetaType::QString && answer->toString() == NotInstalled)
        answer = AskPage(page, panelSource() + u'\n' + script, deadline);
    return answer;
}

QString answerText(const std::optional<QVariant> &answer)
{
    return answer ? answer->toString() : QString();
}

} // namespace

QList<GroupPanelEntry> ReadGroupPanel(QWebEnginePage *page)
{
    const std::optional<QVariant> answer = askPanel(page, u"read"_s, QDeadlineTimer(AnswerBound));
    QList<GroupPanelEntry> entries;
    if (!answer)
        return entries;
    const QVariantList list = answer->toList();
    for (const QVariant &item : list) {
        const QVariantMap fields = item.toMap();
        entries.append({ fields.value(u"name"_s).toString(), fields.value(u"count"_s).toInt(),
                         fields.value(u"address"_s).toString(), fields.value(u"frame"_s).toString(),
                         fields.value(u"index"_s).toInt(), fields.value(u"skipped"_s).toBool() });
    }
    return entries;
}

GroupOpening OpenGroup(QWebEnginePage *page, const GroupPanelEntry &entry,
                       std::chrono::milliseconds timeout, const std::function<bool()> &stop)
{
    const QPointer<QWebEnginePage> watched(page);
    const QDeadlineTimer deadline(timeout);
    const auto bounded = [&deadline] {
        return QDeadlineTimer(std::min<qint64>(deadline.remainingTime(), AnswerBound.count()));
    };
    QString state = answerText(askPanel(watched, u"open"_s, bounded(), &entry));
    while (state == u"opening") {
        if (stop && stop()) {
            askPanel(watched, u"abandon"_s, QDeadlineTimer(AnswerBound));
            return GroupOpening::Stopped;
        }
        if (deadline.hasExpired()) {
            askPanel(watched, u"abandon"_s, QDeadlineTimer(AnswerBound));
            return GroupOpening::TimedOut;
        }
        PauseHandlingEvents(PollIntervalMs);
        if (!watched)
            return GroupOpening::Gone;
        // A page busy loading may answer late; that counts as not loaded yet.
        const std::optional<QVariant> answer = askPanel(watched, u"poll"_s, bounded());
        if (answer)
            state = answer->toString();
    }
    if (state == u"loaded")
        return GroupOpening::Loaded;
    return GroupOpening::Gone;
}

} // namespace qqf
