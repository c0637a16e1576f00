#pragma once

#include <QString>

#include <optional>

namespace qqf {

// Where the user's secrets are kept when asked to: the system's keyring,
// never a file of the program's own.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // The secret kept under `key`; nothing when none is, or the keyring
    // can't be reached.
    virtual std::optional<QString> read(const QString &key) = 0;
    // Keeps `secret` under `key`; false, with the reason, when it could not.
    virtual bool write(const QString &key, const QString &secret, QString *reason = nullptr) = 0;
    // Forgets what is kept under `key`; true when nothing is kept now.
    virtual bool remove(const QString &key) = 0;
};

} // namespace qqf
