#pragma once

#include <QString>

namespace qqf {

// The document commands the program runs on the focused frame's document.
enum class BrowserCommand { SelectAll, Copy, Unselect };

// What the program asks of the hosted web browser: the operations below and the
// notifications of BrowserEvents, nothing else.
class Browser
{
public:
    virtual ~Browser() = default;

    // Loads the address as the top-level document.
    virtual void navigate(const QString &address) = 0;
    // Cancels a pending navigation or download.
    virtual void stop() = 0;
    // Address of the document now shown; empty before anything was loaded.
    virtual QString locationUrl() const = 0;
    // Runs a document command on the focused frame's document. Results are
    // ignored.
    virtual void execCommand(BrowserCommand command) = 0;
    // True: the browser shows none of its own dialog boxes.
    virtual void setSilent(bool silent) = 0;
};

// Notifications of the browser. A frame's document completes before the
// document that holds the frame.
class BrowserEvents
{
public:
    virtual ~BrowserEvents() = default;
    // `topLevel` is true for the browser's own document, false for a frame's.
    // `address` is null when the document had no address at all.
    virtual void documentComplete(bool topLevel, const QString &address) = 0;
    virtual void downloadBegin() = 0;
    virtual void downloadComplete() = 0;
};

} // namespace qqf
