#include "keychainsecretstore.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace qqf {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString Service = u"qqfriends"_s;

// Runs a job to its end, the events handled meanwhile.
void finish(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(key);
    finish(job);
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString &key, const QString &secret, QString *reason)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(key);
    job.setTextData(secret);
    finish(job);
    if (job.error() != QKeychain::NoError && reason)
        *reason = job.errorString();
    return job.error() == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(key);
    finish(job);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace qqf
