#include "keychainsecretstore.h"

#include "platform/platformtexts.h"

namespace qqf {

// A build without QtKeychain (the Windows build made with mingw-w64) has no
// keyring to keep the code in, and never keeps it anywhere else.

std::optional<QString> KeychainSecretStore::read(const QString &)
{
    return std::nullopt;
}

bool KeychainSecretStore::write(const QString &, const QString &, QString *reason)
{
    if (reason)
        *reason = texts::platform::NoKeyring.toString();
    return false;
}

bool KeychainSecretStore::remove(const QString &)
{
    return true;
}

} // namespace qqf
