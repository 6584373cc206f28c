// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/InstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnlight;

class TestInstanceLock : public QObject {
    Q_OBJECT

private slots:
    // One holder at a time; the second is told who holds the folder, and the lock is free again
    // once the holder is gone.
    void secondHolder_isRefusedUntilTheFirstIsGone() {
        QTemporaryDir folder;
        const qint64 pid = QCoreApplication::applicationPid();
        {
            InstanceLock first(folder.path());
            QVERIFY(first.Acquire(true));
            InstanceLock second(folder.path());
            QVERIFY(!second.Acquire(false));
            QVERIFY(second.HeldElsewhere());
            QVERIFY2(second.Reason().contains(QStringLiteral("already running")) &&
                         second.Reason().contains(QString::number(pid)),
                     qPrintable(second.Reason()));
            QCOMPARE(second.Running().pid, pid);
            QVERIFY(second.Running().headless);
        }
        QCOMPARE(InstanceLock(folder.path()).Running().pid, 0);
        InstanceLock window(folder.path());
        QVERIFY(window.Acquire(false));
        QCOMPARE(InstanceLock(folder.path()).Running().pid, pid);
        QVERIFY(!InstanceLock(folder.path()).Running().headless);
    }

    // A lock file that is a link is not followed: what it points at is never written.
    void linkedLockFile_isNotFollowed() {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("elsewhere.txt"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        QVERIFY(QFile::link(target, folder.filePath(QStringLiteral("Tarnlight.lock"))));
        InstanceLock lock(folder.path());
        QVERIFY(!lock.Acquire(true));
        QVERIFY(!lock.HeldElsewhere());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "TestInstanceLock.moc"
