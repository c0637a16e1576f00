#include "saveformatmenu.h"

#include "app/apptexts.h"

#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString SettingKey = u"saveFormat"_s;

QSettings userSettings()
{
    // HKEY_CURRENT_USER\Software\qqfriends on Windows, ~/.config/qqfriends on Linux.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"qqfriends"_s, u"qqfriends"_s);
}

const char *itemName(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Xlsx:
        return "mnu_formatXlsx";
    case SaveFormat::Vcf:
        return "mnu_formatVcf";
    case SaveFormat::Xls:
        break;
    }
    return "mnu_formatXls";
}

} // namespace

SaveFormat StoredSaveFormat()
{
    const QSettings settings = userSettings();
    return SaveFormatFromKey(settings.value(SettingKey).toString()).value_or(SaveFormat::Xls);
}

void StoreSaveFormat(SaveFormat format)
{
    QSettings settings = userSettings();
    settings.setValue(SettingKey, FormatKey(format).toString());
}

SaveFormatMenu::SaveFormatMenu(QMenu *fileMenu)
    : QObject(fileMenu), m_menu(fileMenu->addMenu(texts::app::MenuSaveFormat.toString())),
      m_group(new QActionGroup(this)), m_current(StoredSaveFormat())
{
    m_menu->setObjectName(u"mnu_format"_s);
    m_menu->menuAction()->setObjectName(u"mnu_format"_s);
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (SaveFormat format : AllSaveFormats) {
        QAction *item = m_menu->addAction(FormatCaption(format).toString());
        item->setObjectName(QLatin1StringView(itemName(format)));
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
