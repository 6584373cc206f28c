// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/KeychainPasswordStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace tarnlight {

KeychainPasswordStore::KeychainPasswordStore(const QString& service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs) {}

PasswordStore::Result KeychainPasswordStore::Run(QKeychain::Job* job, const QString& key, QString* text) {
    if (m_unavailable) {
        delete job;
        return Result::Unavailable;
    }
    // Never fall back to the library's own unencrypted file: the caller decides what to do
    // without a store.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->setKey(key);

    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    // The loop is the context: should the job finish after the time limit, nothing is called.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done); read && text)
            *text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(m_timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may also finish within start(), before the loop could see the quit.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (finished && error == QKeychain::NoError)
        return Result::Ok;
    if (finished && error == QKeychain::EntryNotFound)
        return Result::NotFound;
    m_unavailable = true;
    return Result::Unavailable;
}

PasswordStore::Result KeychainPasswordStore::Read(const QString& key, QString& secret) {
    QString text;
    const Result result = Run(new QKeychain::ReadPasswordJob(m_service), key, &text);
    if (result == Result::Ok)
        secret = text;
    return result;
}

PasswordStore::Result KeychainPasswordStore::Write(const QString& key, const QString& secret) {
    if (secret.isEmpty()) {
        const Result result = Run(new QKeychain::DeletePasswordJob(m_service), key);
        return result == Result::NotFound ? Result::Ok : result;
    }
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    return Run(job, key);
}

} // namespace tarnlight
