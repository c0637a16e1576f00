#pragma once

#include "appfolders.h"

#include <QString>

namespace qqf::test {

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
