// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PasswordStore.h"

namespace QKeychain {
class Job;
}

namespace tarnlight {

// The desktop's secret store (the Secret Service or KWallet on Linux, the keychain or the
// credential store elsewhere). Each call waits for the store's answer in a local event loop, at
// most timeoutMs. A store that fails to answer once is taken as absent for the rest of the run, so
// a desktop without one costs a single wait.
class KeychainPasswordStore : public PasswordStore {
public:
    explicit KeychainPasswordStore(const QString& service = QStringLiteral("Tarnlight"), int timeoutMs = 5000);

    Result Read(const QString& key, QString& secret) override;
    Result Write(const QString& key, const QString& secret) override;

private:
    // Runs the job to its end or to the time limit; the job deletes itself when done. A read job
    // hands its text to *text.
    Result Run(QKeychain::Job* job, const QString& key, QString* text = nullptr);

    QString m_service;
    int m_timeoutMs;
    bool m_unavailable = false;
};

} // namespace tarnlight
