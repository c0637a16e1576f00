#pragma once

#include "appfolders.h"
#include "desktop.h"

#include <QString>

namespace qqf::test {

// A desktop that starts and opens nothing.
class QuietDesktop final : public Desktop
{
public:
    bool startCommandLine(const QString &) override { return false; }
    bool openFolder(const QString &) override { return false; }
    bool openTextFile(const QString &) override { return false; }
    void openWebAddress(const QString &) override { }
    bool isOrdinaryFile(const QString &) const override { return false; }
    void quitNow() override { }
};

// The program's folder and the documents folder inside a test's own folder.
class TempAppFolders final : public AppFolders
{
public:
    explicit TempAppFolders(QString folder) : m_folder(std::move(folder)) { }
    QString applicationFolder() const override { return m_folder; }
    QString documentsFolder() const override { return m_folder + QStringLiteral("/documents"); }

private:
    QString m_folder;
};

} // namespace qqf::test
