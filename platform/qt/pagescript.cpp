#include "pagescript.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

using namespace Qt::StringLiterals;

namespace qqf {

std::optional<QVariant> AskPage(const QPointer<QWebEnginePage> &page, const QString &script,
                                const QDeadlineTimer &deadline)
{
    struct Answer
    {
        std::optional<QVariant> value;
        QPointer<QEventLoop> loop;
    };
    if (!page)
        return std::nullopt;
    // The callback shares ownership because it may run after a timeout; by then the QPointer is
    // null, so no dead loop is touched.
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant &value) {
                            answer->value = value;
                            if (answer->loop)
                                answer->loop->quit();
                        });
    // An answer given already would have found no loop to quit, and waiting would last until the
    // deadline.
    if (!answer->value) {
        QEventLoop loop;
        answer->loop = &loop;
        QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
        QObject::connect(page.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer->value;
}

QString ScriptResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ReaderScript(const QString &path)
{
    const QString reader = ScriptResource(path);
    if (reader.isEmpty())
        return reader;
    return ScriptResource(u":/qqfriends/pagecommon.js"_s) + u'\n' + reader;
}

void PauseHandlingEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace qqf
