#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace qqf {

// Qt's own words (the browser's context menu, the file dialog) in `locale`'s
// language: Qt's translations of Qt itself and of Qt WebEngine from `folder`
// (on Debian the package qt6-translations-l10n), installed into `app` and kept
// by it. The program's own texts are Chinese whatever the language. Returns
// the catalogues it installed ("qtbase", "qtwebengine"); none for English or
// a language Qt has no translation for.
QStringList
InstallQtTranslations(QCoreApplication &app, const QLocale &locale = QLocale::system(),
                      const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace qqf
