#include "chinesefont.h"

#include "app/apptexts.h"
#include "platform/messagebox.h"

#include <QFontDatabase>
#include <QStringList>

namespace qqf {

bool SystemHasChineseFont()
{
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

bool WarnWithoutChineseFont(MessageBox &messages, const std::function<bool()> &hasChineseFont)
{
    if (hasChineseFont())
        return false;
    messages.show(texts::app::NoChineseFont.toString());
    return true;
}

} // namespace qqf
