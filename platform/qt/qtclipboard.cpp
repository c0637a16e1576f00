#include "qtclipboard.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace qqf {

QString ToWindowsLineEnds(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.count(u'\n'));
    QChar previous;
    for (const QChar c : text) {
        if (c == u'\n' && previous != u'\r')
            result += u'\r';
        result += c;
        previous = c;
    }
    return result;
}

QtClipboard::QtClipboard(QObject *parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++m_changes; });
}

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
    m_changesAtClear = m_changes;
}

QString QtClipboard::text() const
{
    // On every system: Qt's Windows clipboard too gives LF-only text when
    // another program put it there that way.
    return ToWindowsLineEnds(QGuiApplication::clipboard()->text());
}

bool QtClipboard::changedSinceClear() const
{
    if (m_changes == m_changesAtClear)
        return false;
    // The notice of our own clear() may come late; a clipboard that is still
    // empty has not changed in any way that matters.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && !data->formats().isEmpty();
}

bool QtClipboard::waitForChange(std::chrono::milliseconds timeout)
{
    if (changedSinceClear())
        return true;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &loop, [this, &loop] {
        if (changedSinceClear())
            loop.quit();
    });
    timer.start(timeout);
    loop.exec();
    return changedSinceClear();
}

} // namespace qqf
