#pragma once

#include "platform/clipboard.h"

#include <QObject>
#include <QStringView>

namespace qqf {

// Text with every LF that no CR stands before turned into CR LF: plain text
// with the line ends it has on Windows.
QString ToWindowsLineEnds(QStringView text);

// The system clipboard through QGuiApplication::clipboard(). The text comes
// as Unicode, with Windows line ends on every system.
class QtClipboard final : public QObject, public Clipboard
{
    Q_OBJECT

public:
    explicit QtClipboard(QObject *parent = nullptr);

    void clear() override;
    QString text() const override;
    // Counts as changed once the clipboard was written after clear() and holds
    // something again.
    bool waitForChange(std::chrono::milliseconds timeout) override;

private:
    bool changedSinceClear() const;

    quint64 m_changes = 0;
    quint64 m_changesAtClear = 0;
};

} // namespace qqf
