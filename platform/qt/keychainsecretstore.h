#pragma once

#include "platform/secretstore.h"

namespace qqf {

// The system's keyring through QtKeychain: the Secret Service or KWallet on
// Linux, the Credential Manager on Windows. Never falls back to a file.
class KeychainSecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret, QString *reason = nullptr) override;
    bool remove(const QString &key) override;
};

} // namespace qqf
