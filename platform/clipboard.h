#pragma once

#include <QString>

#include <chrono>

namespace qqf {

class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Afterwards the clipboard holds nothing.
    virtual void clear() = 0;
    // The clipboard's plain text, with the line ends plain text has on Windows
    // (CR LF); empty when it holds no text.
    virtual QString text() const = 0;
    // Waits, letting events through, until the clipboard has changed since the
    // last clear() or until the timeout has passed. True when it changed.
    // A browser may copy asynchronously; this is where the caller waits for it.
    virtual bool waitForChange(std::chrono::milliseconds timeout) = 0;
};

} // namespace qqf
