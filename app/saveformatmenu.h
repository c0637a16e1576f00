#pragma once

#include "extract/saveformat.h"

#include <QObject>

class QActionGroup;
class QMenu;

namespace qqf {

// The kind of file remembered for this user (the user's own settings of the
// program, nothing else stored there); the text file .xls when none was
// chosen, what is stored is not a known kind, or the settings cannot be read.
SaveFormat StoredSaveFormat();
void StoreSaveFormat(SaveFormat format);

// The submenu "保存格式" of the "文件" menu: one checkable item a kind of
// file, exactly one of them checked, starting with the remembered one. A
// choice is remembered at once and reported by chosen().
class SaveFormatMenu final : public QObject
{
    Q_OBJECT

public:
    // Appends the submenu to `fileMenu`.
    explicit SaveFormatMenu(QMenu *fileMenu);

    SaveFormat current() const { return m_current; }
    QMenu *menu() const { return m_menu; }

Q_SIGNALS:
    void chosen(qqf::SaveFormat format);

private:
    QMenu *m_menu;
    QActionGroup *m_group;
    SaveFormat m_current;
};

} // namespace qqf
