#include "keychainsecretstore.h"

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
        *reason = QStringLiteral("这个版本的程序不能使用系统的密钥环。");
    return false;
}

bool KeychainSecretStore::remove(const QString &)
{
    return true;
}

} // namespace qqf
