// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/KeychainPasswordStore.h"

#include <QTest>

using namespace tarnlight;

// Runs without a D-Bus session bus, as on a server or in a bare container: no secret store can
// answer there.
class TestKeychainPasswordStore : public QObject {
    Q_OBJECT

private slots:
    void withoutSessionBus_reportsUnavailable();
};

void TestKeychainPasswordStore::withoutSessionBus_reportsUnavailable() {
    // A long limit: the store must give up on its own, not by running out of time.
    KeychainPasswordStore store(QStringLiteral("TarnlightTest"), 60000);
    QString secret = QStringLiteral("unchanged");

    QCOMPARE(store.Write(QStringLiteral("SotawatchPassword"), QStringLiteral("hunter2")),
             PasswordStore::Result::Unavailable);
    QCOMPARE(store.Read(QStringLiteral("SotawatchPassword"), secret), PasswordStore::Result::Unavailable);
    QCOMPARE(secret, QStringLiteral("unchanged"));
    QCOMPARE(store.Write(QStringLiteral("SotawatchPassword"), QString()), PasswordStore::Result::Unavailable);
}

QTEST_GUILESS_MAIN(TestKeychainPasswordStore)
#include "TestKeychainPasswordStore.moc"
