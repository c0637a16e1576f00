#pragma once

#include <QString>

namespace qqf {

// Where the program lives and where the user's documents are.
class AppFolders
{
public:
    virtual ~AppFolders() = default;
    // The folder that holds the program, without a trailing separator.
    virtual QString applicationFolder() const = 0;
    // The user's documents folder, without a trailing separator.
    virtual QString documentsFolder() const = 0;
};

// The folders of this process (QCoreApplication must exist).
class SystemAppFolders final : public AppFolders
{
public:
    QString applicationFolder() const override;
    QString documentsFolder() const override;
};

} // namespace qqf
