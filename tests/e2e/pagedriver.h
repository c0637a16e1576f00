#pragma once

#include <QPoint>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <optional>

class QWebEngineView;

namespace qqf::test {

// Works a web view as a user does: finds where an element is drawn and
// clicks there, types on the keyboard. Scripts only look at the page; every
// change to it comes from real mouse and key events through the X server
// (RealInput), which reach whatever is on the screen at that place.
class PageDriver
{
public:
    static constexpr int TimeoutMs = 20000;

    explicit PageDriver(QWebEngineView *view) : m_view(view) { }

    // Runs `script` in the top-level document and waits for its value; an
    // invalid QVariant when no answer came in time.
    QVariant evaluate(const QString &script) const;

    // Where the element with that id is drawn, in the view's coordinates. An
    // empty `frameId` means the top-level document; otherwise the element is
    // looked up in that iframe's document and the frame's own place is added.
    std::optional<QRectF> elementRect(const QString &frameId, const QString &elementId) const;
    // The same for the first element a CSS selector finds.
    std::optional<QRectF> rectOf(const QString &frameId, const QString &selector) const;
    // Where the iframe's content area is drawn, in the view's coordinates.
    std::optional<QRectF> frameRect(const QString &frameId) const;
    // Waits until the element is there and has a size.
    bool waitForElement(const QString &frameId, const QString &elementId) const;
    bool waitFor(const QString &frameId, const QString &selector) const;
    // The address of the iframe's document, or of the top-level one.
    QString location(const QString &frameId = {}) const;
    // The value of an input field of the top-level document.
    QString fieldValue(const QString &elementId) const;

    // A point in the view's coordinates, on the screen.
    QPoint onScreen(QPoint point) const;
    void clickAt(QPoint point) const;
    // Clicks the middle of the element; false when it is not there.
    bool click(const QString &frameId, const QString &elementId) const;
    bool clickOn(const QString &frameId, const QString &selector) const;
    // Key presses and releases, one character after the other, to whatever
    // has the keyboard focus.
    void type(const QString &text) const;

private:
    QWebEngineView *m_view;
};

} // namespace qqf::test
