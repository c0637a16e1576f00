#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QWebEnginePage;

namespace qqf {

// Runs a script of the program in the page's isolated world (the program's
// own, which the page's scripts can't see) and waits for its answer, the
// window handling its events meanwhile. Nothing when the page went or
// `deadline` passed first.
std::optional<QVariant> AskPage(const QPointer<QWebEnginePage> &page, const QString &script,
                                const QDeadlineTimer &deadline);

// The text of one of the program's scripts, built into it as a resource
// (":/qqfriends/…"); empty where it is missing.
QString ScriptResource(const QString &path);

// A reader of the page (":/qqfriends/listreader.js", "…/grouppanel.js") with
// the helpers the readers share (pagecommon.js) joined in front of it.
QString ReaderScript(const QString &path);

// Lets the window handle its events for `ms` milliseconds.
void PauseHandlingEvents(int ms);

} // namespace qqf
