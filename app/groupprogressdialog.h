#pragma once

#include "extract/allgroupscommand.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace qqf {

// The progress dialog of "提取全部分组": which group is being read, how many
// of how many, and Cancel (or Esc, or closing it). It leaves the window
// usable, so that the window can be closed meanwhile; it shows from the first
// group on and goes when the walk ends.
class GroupProgressDialog final : public GroupWalkWatcher
{
public:
    explicit GroupProgressDialog(QWidget *window) : m_window(window) { }
    ~GroupProgressDialog() override;

    void readingGroup(int index, int total, const QString &name) override;
    void writingFile(const QString &fileName) override;
    bool cancelled() const override;
    // The dialog goes.
    void walkEnded() override;

private:
    QProgressDialog *dialog();

    QWidget *m_window;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace qqf
