#include "screenshots.h"

#include "tests/support/eventwait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace qqf::test {

Screenshots::Screenshots() : m_folder(qEnvironmentVariable("QQFRIENDS_SCREENSHOT_DIR")) { }

QImage Screenshots::grabWindowArea(const QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = window->frameGeometry();
    // Window 0 is the whole screen: the message boxes lie above the window.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

QImage Screenshots::grabSettled(const QWidget *window)
{
    // Settled: nothing has changed on the screen for a quarter of a second.
    QImage image = grabWindowArea(window);
    QElapsedTimer sinceChange;
    sinceChange.start();
    const bool settled = qqf::test::waitFor(
            [&] {
                QImage now = grabWindowArea(window);
                if (now != image) {
                    image = std::move(now);
                    sinceChange.restart();
                }
                return sinceChange.elapsed() >= 250;
            },
            5000);
    if (!settled)
        qWarning("The window kept changing; the screenshot shows one moment of it.");
    return image;
}

bool Screenshots::save(const QImage &image, const QString &name) const
{
    if (!enabled())
        return true;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder))
        return false;
    return image.save(QDir(m_folder).filePath(name + u".png"_s), "PNG", 9);
}

} // namespace qqf::test
