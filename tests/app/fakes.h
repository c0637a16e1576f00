/*
 * Stands in for the browser, status bar, progress bar, pictures, message box and desktop, so that
 * a test can drive code written against those interfaces and see what it asked for. Fakes built
 * with a Log append a line for what they are told to do, a fixed word and then the argument if
 * there is one. They hold the log by reference, so it has to outlive them. The progress bar and
 * the pictures log nothing and keep just their latest values.
 */
#pragma once

#include "browser.h"
#include "desktop.h"
#include "messagebox.h"
#include "sessiontracker.h"
#include "statusbar.h"

#include <QStringList>

#include <functional>

namespace qqf::test {

// Every fake writes to one log, so tests can check the order of what happened.
struct Log
{
    QStringList lines;
    void add(const QString &line) { lines.append(line); }
};

class FakeBrowser final : public Browser
{
public:
    explicit FakeBrowser(Log &log) : m_log(log) { }
    void navigate(const QString &address) override { m_log.add(QStringLiteral("navigate ") + address); }
    void stop() override { m_log.add(QStringLiteral("stop")); }
    // Gives back what the test put into `location`; navigate() logs its address but doesn't change
    // this.
    QString locationUrl() const override { return location; }
    void execCommand(BrowserCommand command) override
    {
        switch (command) {
        case BrowserCommand::SelectAll:
            m_log.add(QStringLiteral("exec SelectAll"));
            break;
        case BrowserCommand::Copy:
            // Lower case, unlike the other two commands; expected lines have to match it exactly.
            m_log.add(QStringLiteral("exec copy"));
            break;
        case BrowserCommand::Unselect:
            m_log.add(QStringLiteral("exec Unselect"));
            break;
        }
    }
    // The bool is formatted as a number: "silent 1" or "silent 0".
    void setSilent(bool silent) override { m_log.add(QStringLiteral("silent %1").arg(silent)); }
    QString location;

private:
    Log &m_log;
};

class FakeStatusBar final : public StatusBar
{
public:
    explicit FakeStatusBar(Log &log) : m_log(log) { }
    void setStatusText(const QString &text) override
    {
        // Logged even when the text is the same as before, so setting it twice shows as two lines.
        m_log.add(QStringLiteral("status ") + text);
        m_text = text;
    }
    QString statusText() const override { return m_text; }

private:
    Log &m_log;
    QString m_text;
};

class FakeProgressBar final : public ProgressBar
{
public:
    void setValue(float value) override { m_value = value; }
    float value() const override { return m_value; }

private:
    float m_value = 0;
};

class FakePictures final : public LogoutPictures
{
public:
    void setImage1Visible(bool visible) override { image1Visible = visible; }
    void setImage2Visible(bool visible) override { image2Visible = visible; }
    void setImage1ToolTip(const QString &toolTip) override { image1ToolTip = toolTip; }
    void setImage2ToolTip(const QString &toolTip) override { image2ToolTip = toolTip; }
    bool image1Visible = false;
    bool image2Visible = false;
    QString image1ToolTip;
    QString image2ToolTip;
};

class FakeMessageBox final : public MessageBox
{
public:
    explicit FakeMessageBox(Log &log) : m_log(log) { }
    void show(const QString &text, const QString &title) override
    {
        m_log.add(QStringLiteral("message [") + title + QStringLiteral("] ") + text);
    }

private:
    Log &m_log;
};

class FakeDesktop final : public Desktop
{
public:
    explicit FakeDesktop(Log &log) : m_log(log) { }
    bool startCommandLine(const QString &commandLine) override
    {
        m_log.add(QStringLiteral("start ") + commandLine);
        // The attempt is in the log whatever the answer, so a test that sets startSucceeds to
        // false can still see the command line.
        return startSucceeds;
    }
    bool openFolder(const QString &folder) override
    {
        m_log.add(QStringLiteral("folder ") + folder);
        return true;
    }
    bool openTextFile(const QString &file) override
    {
        m_log.add(QStringLiteral("text ") + file);
        return true;
    }
    void openWebAddress(const QString &address) override { m_log.add(QStringLiteral("web ") + address); }
    bool isOrdinaryFile(const QString &path) const override
    {
        // A const method can write here because m_log is a reference: the fake is const, the log
        // it refers to isn't.
        m_log.add(QStringLiteral("probe ") + path);
        return false;
    }
    // Returns like any other call, so the test goes on and can read the line.
    void quitNow() override { m_log.add(QStringLiteral("quit")); }
    bool startSucceeds = true;

private:
    Log &m_log;
};

} // namespace qqf::test
