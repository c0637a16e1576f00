#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace qqf::test {

// Pictures of the window for the documentation, taken during the end-to-end
// run. Written only when QQFRIENDS_SCREENSHOT_DIR names a folder, so that
// ordinary runs leave nothing behind.
class Screenshots
{
public:
    Screenshots();

    bool enabled() const { return !m_folder.isEmpty(); }
    // What the screen shows where the window is: its own drawing, the web
    // page's and any box above it.
    static QImage grabWindowArea(const QWidget *window);
    // The same once the picture has stopped changing, so the page is drawn.
    static QImage grabSettled(const QWidget *window);
    // Saves `name`.png in the folder; true when disabled.
    bool save(const QImage &image, const QString &name) const;

private:
    QString m_folder;
};

} // namespace qqf::test
