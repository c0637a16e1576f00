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
    // The program's data folder when it runs from an installed layout.
    QString installedDataFolder() const;
};

// The data folder that an install puts beside `applicationFolder`
// (<prefix>/share/qqfriends for a program in <prefix>/bin), when it exists;
// empty for a program that runs from its build folder or a folder of its own.
// A program that has one belongs to the system, not to the user.
QString InstalledDataFolder(const QString &applicationFolder);

// The folders of this process (QCoreApplication must exist).
class SystemAppFolders final : public AppFolders
{
public:
    QString applicationFolder() const override;
    QString documentsFolder() const override;
};

} // namespace qqf
