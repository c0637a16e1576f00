#pragma once

#include <QString>

namespace qqf {

class AppFolders;

// The data folder that an install puts beside `applicationFolder`
// (<prefix>/share/qqfriends for a program in <prefix>/bin), when it exists;
// empty for a program that runs from its build folder or a folder of its own.
// A program that has one belongs to the system, not to the user.
QString InstalledDataFolder(const QString &applicationFolder);

// The folder "QQ好友" beside the program, created when missing. Where it can't
// be created or written, and always for an installed program (one with an
// installed data folder), the folder "QQ好友" in the user's documents serves
// instead. Returns the folder in use, without a trailing
// separator; when neither could be made, the one beside the program, or for an
// installed program the one in the documents.
QString EnsureFriendsFolder(const AppFolders &folders);

// Whether files can be created in `folder`.
bool IsWritableFolder(const QString &folder);

} // namespace qqf
