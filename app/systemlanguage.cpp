#include "systemlanguage.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace qqf {

QStringList InstallQtTranslations(QCoreApplication &app, const QLocale &locale,
                                  const QString &folder)
{
    QStringList installed;
    for (const QString &catalogue : { u"qtbase"_s, u"qtwebengine"_s }) {
        auto *translator = new QTranslator(&app);
        // The first of the locale's languages that has a file: zh_CN, zh.
        if (translator->load(locale, catalogue, u"_"_s, folder)
            && QCoreApplication::installTranslator(translator)) {
            installed << catalogue;
        } else {
            delete translator;
        }
    }
    return installed;
}

} // namespace qqf
