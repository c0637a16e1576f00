#include "pagedriver.h"

#include "tests/support/eventwait.h"
#include "tests/support/realinput.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;

namespace qqf::test {

namespace {

// [left, top, width, height] of the first element the CSS selector finds,
// the frame's offset included, or null. Same-origin frames let the top
// document reach into them.
const QString RectScript = uR"((function (frameId, selector) {
    var doc = document, dx = 0, dy = 0;
    if (frameId) {
        var frame = document.getElementById(frameId);
        if (!frame || !frame.contentDocument)
            return null;
        var f = frame.getBoundingClientRect();
        dx = f.left + frame.clientLeft;
        dy = f.top + frame.clientTop;
        if (!selector)
            return [dx, dy, frame.clientWidth, frame.clientHeight];
        doc = frame.contentDocument;
    }
    var element = doc.querySelector(selector);
    if (!element)
        return null;
    var r = element.getBoundingClientRect();
    return [dx + r.left, dy + r.top, r.width, r.height];
})(%1, %2))"_s;

QString jsString(const QString &text)
{
    // Ids and selectors are the test's own; quotes are all that needs care.
    QString quoted = text;
    // Backslashes go first: in the other order the one put before a quote would be doubled, and
    // the quote would end the string. So a'b becomes 'a\'b'.
    quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"\\'"_s);
    return u"'"_s + quoted + u"'"_s;
}

std::optional<QRectF> toRect(const QVariant &value)
{
    const QVariantList numbers = value.toList();
    // The script's null and a timed-out evaluation both give an empty list here, hence no
    // rectangle.
    if (numbers.size() != 4)
        return std::nullopt;
    return QRectF(numbers[0].toDouble(), numbers[1].toDouble(), numbers[2].toDouble(),
                  numbers[3].toDouble());
}

} // namespace

QVariant PageDriver::evaluate(const QString &script) const
{
    // Shared with the callback, which may come after a timeout.
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!qqf::test::waitFor([&] { return answer->has_value(); }, TimeoutMs))
        return {};
    return **answer;
}

std::optional<QRectF> PageDriver::elementRect(const QString &frameId,
                                              const QString &elementId) const
{
    return rectOf(frameId, u'#' + elementId);
}

std::optional<QRectF> PageDriver::rectOf(const QString &frameId, const QString &selector) const
{
    // Both arguments go into one arg() call, so a "%2" inside the first would not be replaced by
    // the second.
    return toRect(evaluate(RectScript.arg(jsString(frameId), jsString(selector))));
}

std::optional<QRectF> PageDriver::frameRect(const QString &frameId) const
{
    // The empty selector takes the script's early return with the frame's own area. The frame id
    // must not be empty too, as querySelector('') throws.
    return toRect(evaluate(RectScript.arg(jsString(frameId), u"''"_s)));
}

bool PageDriver::waitForElement(const QString &frameId, const QString &elementId) const
{
    return waitFor(frameId, u'#' + elementId);
}

bool PageDriver::waitFor(const QString &frameId, const QString &selector) const
{
    return qqf::test::waitFor(
            [&] {
                const auto rect = rectOf(frameId, selector);
                return rect && !rect->isEmpty();
            },
            TimeoutMs);
}

QString PageDriver::location(const QString &frameId) const
{
    if (frameId.isEmpty())
        return evaluate(u"location.href"_s).toString();
    // A missing frame gives an empty string, so callers can poll while the page loads. The frame
    // must be same-origin for its address to be readable.
    return evaluate(u"(function(){var f=document.getElementById(%1);"
                    "return f && f.contentWindow ? f.contentWindow.location.href : ''})()"_s.arg(
                            jsString(frameId)))
            .toString();
}

QString PageDriver::fieldValue(const QString &elementId) const
{
    return evaluate(u"(function(){var e=document.getElementById(%1);return e ? e.value : null})()"_s
                            .arg(jsString(elementId)))
            .toString();
}

QPoint PageDriver::onScreen(QPoint point) const
{
    return RealInput::onScreen(m_view, point);
}

void PageDriver::clickAt(QPoint point) const
{
    RealInput::click(onScreen(point));
}

bool PageDriver::click(const QString &frameId, const QString &elementId) const
{
    return clickOn(frameId, u'#' + elementId);
}

bool PageDriver::clickOn(const QString &frameId, const QString &selector) const
{
    const auto rect = rectOf(frameId, selector);
    if (!rect || rect->isEmpty())
        return false;
    // The rectangle is relative to the viewport, so the element must already be scrolled into
    // view. One at (100, 40), 80 wide and 20 high, is clicked at (140, 50).
    clickAt(rect->center().toPoint());
    return true;
}

void PageDriver::type(const QString &text) const
{
    RealInput::type(text);
}

} // namespace qqf::test
