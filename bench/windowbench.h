#pragma once

// What the benchmarks of the window share: the program's message boxes
// closed as they show, the page's scripts run and waited for, the login on
// the stand-in as a user types it, and the median and range of the runs.

#include "app/main_window.h"
#include "platform/qt/webenginebrowser.h"
#include "tests/mailstub/mailstub.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qqf::bench {

using namespace Qt::Literals::StringLiterals;

inline constexpr int WaitMs = 30000;

// Closes every message box of the program as soon as it shows, and turns
// down a question for the group's name (the list was not read as one).
class MessageCloser final : public QObject
{
public:
    using QObject::QObject;
    int shown = 0;
    QString lastText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (watched->objectName() == u"qqfMessageBox") {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                ++shown;
                lastText = box->text();
                QTimer::singleShot(0, box, [box] { box->accept(); });
            }
        } else if (watched->objectName() == u"qqfInputBox") {
            if (auto *box = qobject_cast<QDialog *>(watched)) {
                ++shown;
                lastText = u"<asked for the group's name>"_s;
                QTimer::singleShot(0, box, [box] { box->reject(); });
            }
        }
        return false;
    }
};

inline QVariant runJavaScript(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, WaitMs) ? result : QVariant();
}

inline bool waitForScript(QWebEngineView *view, const QString &script)
{
    return QTest::qWaitFor([&] { return runJavaScript(view, script).toBool(); }, WaitMs);
}

struct Spread
{
    double median;
    double low;
    double high;
};

inline Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { median, values.front(), values.back() };
}

// Shows the window, waits for it to be active and logs in on the stand-in's
// login page by filling in its form and pressing 登录. False, said on
// standard error under `bench`'s name, when a step does not come.
inline bool showAndLogIn(const char *bench, Form1 &form, test::MailStub &stub)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "%s: the window did not become active\n", bench);
        return false;
    }
    WebEngineBrowser *browser = form.browser();
    if (!waitForScript(browser, u"document.getElementById('login') !== null"_s)) {
        std::fprintf(stderr, "%s: the login page did not show\n", bench);
        return false;
    }
    runJavaScript(browser,
                  u"document.getElementById('uin').value='10000';"
                  "document.getElementById('pwd').value='pw';"
                  "document.getElementById('login').click();"_s);
    if (!QTest::qWaitFor([&] { return !stub.sessionId().isEmpty(); }, WaitMs)) {
        std::fprintf(stderr, "%s: the login did not go through\n", bench);
        return false;
    }
    return true;
}

} // namespace qqf::bench
