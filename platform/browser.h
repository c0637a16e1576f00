#pragma once

#include <QString>

namespace qqf {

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
    // Runs a document command ("SelectAll", "copy", "Unselect") on the focused
    // frame's document. Results are ignored.
    virtual void execCommand(const QString &command) = 0;
    // True: the browser shows none of its own dialog boxes.
    virtual void setSilent(bool silent) = 0;
    // The browser's own object; DocumentComplete passes it for the top-level
    // document and something else for every frame. Compared by identity.
    virtual const void *object() const = 0;
};

// Notifications of the browser. A frame's document completes before the
// document that holds the frame.
class BrowserEvents
{
public:
    virtual ~BrowserEvents() = default;
    // `address` is null when the document had no address at all.
    virtual void documentComplete(const void *browserObject, const QString &address) = 0;
    virtual void downloadBegin() = 0;
    virtual void downloadComplete() = 0;
};

} // namespace qqf
