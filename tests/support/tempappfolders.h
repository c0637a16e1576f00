#pragma once

#include "platform/appfolders.h"

#include <QString>

namespace qqf::test {

// The program's folder in a test's own folder, and the documents folder
// inside it unless given elsewhere.
class TempAppFolders final : public AppFolders
{
public:
    explicit TempAppFolders(QString folder, QString documents = {})
        : m_folder(std::move(folder)),
          m_documents(documents.isEmpty() ? m_folder + QStringLiteral("/documents")
                                          : std::move(documents))
    {
    }
    QString applicationFolder() const override { return m_folder; }
    QString documentsFolder() const override { return m_documents; }

private:
    QString m_folder;
    QString m_documents;
};

} // namespace qqf::test
