#include "saveformatmenu.h"

#include "app/apptexts.h"
#include "platform/usersettings.h"

#include <QActionGroup>
#include <QMenu>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString SettingKey = u"saveFormat"_s;

} // namespace

SaveFormat StoredSaveFormat()
{
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    if (!settings)
        return SaveFormat::Xls;
    return SaveFormatFromKey(settings->value(SettingKey).toString()).value_or(SaveFormat::Xls);
}

void StoreSaveFormat(SaveFormat format)
{
    // Settings that cannot be read are not written either: the choice then
    // lasts while the program runs.
    if (const std::unique_ptr<QSettings> settings = OpenUserSettings())
        settings->setValue(SettingKey, FormatKey(format).toString());
}

SaveFormatMenu::SaveFormatMenu(QMenu *fileMenu)
    : QObject(fileMenu), m_menu(fileMenu->addMenu(texts::app::MenuSaveFormat.toString())),
      m_group(new QActionGroup(this)), m_current(StoredSaveFormat())
{
    m_menu->setObjectName(u"mnu_format"_s);
    m_menu->menuAction()->setObjectName(u"mnu_format"_s);
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const SaveFormatRow &row : SaveFormats()) {
        const SaveFormat format = row.format;
        QAction *item = m_menu->addAction(row.caption.toString());
        item->setObjectName(QLatin1StringView(row.menuItem));
        item->setCheckable(true);
        item->setChecked(format == m_current);
        m_group->addAction(item);
        connect(item, &QAction::triggered, this, [this, format] {
            if (format == m_current)
                return;
            m_current = format;
            StoreSaveFormat(format);
            Q_EMIT chosen(format);
        });
    }
}

} // namespace qqf
