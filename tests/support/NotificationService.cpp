// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationService.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace tarnlight::test {

namespace {
// Runs a private message bus and plays the notification service on it. DBusSession starts the
// daemon and reads the bus address from its output, and connect() opens connections to that
// address. NotificationService must be registered on such a connection first; after that Notify
// calls arrive through the bus, and invokeAction sends its signal back over the same connection.
const QString NotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

DBusSession::DBusSession() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)");
        return;
    }
    // The address goes to descriptor 1, standard output, where the loop below reads it; --nofork
    // keeps the daemon as the direct child that the destructor can stop.
    m_daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                             QStringLiteral("--address=unix:tmpdir=/tmp"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = m_daemon.errorString();
        return;
    }
    // Waits up to 10 seconds for a whole line, so a partly received address is not taken; each
    // wait lasts at least 1 ms.
    for (QDeadlineTimer deadline(10000); !m_daemon.canReadLine() && !deadline.hasExpired();)
        m_daemon.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error =
            QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
}

DBusSession::~DBusSession() {
    m_daemon.terminate();
    // A daemon that ignores the polite request for 5 seconds is killed, and the last wait lets it
    // end before the QProcess is destroyed.
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection DBusSession::connect(const QString& name) const {
    return QDBusConnection::connectToBus(m_address, name);
}

bool NotificationService::registerOn(const QDBusConnection& bus) {
    m_bus = bus;
    // The object goes up before the name is claimed, so a client that sees the name finds the
    // object there; if the object fails, the name is not requested.
    return m_bus->registerObject(NotificationsPath, this, QDBusConnection::ExportAllSlots) &&
           m_bus->registerService(NotificationsName);
}

// Needs an earlier registerOn(), since m_bus is empty until then.
void NotificationService::invokeAction(uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(NotificationsPath, NotificationsName, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_bus->send(signal);
}

uint NotificationService::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList& actions, const QVariantMap&, int) {
    // Recorded whatever the answer will be, so failed and unanswered calls count too.
    calls.append({appName, summary, body, actions});
    switch (m_answer) {
    case Answer::Id:
        // Only this answer uses up an id: with an error between two successes the ids are still 1
        // and 2. The id to replace is ignored.
        return m_nextId++;
    case Answer::Error:
        // The error is the reply, so the 0 returned after it does not reach the caller.
        sendErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.Broken"), QStringLiteral("broken"));
        return 0;
    case Answer::Never:
        // Marking the reply as delayed stops Qt from sending the return value, so the caller is
        // left waiting.
        setDelayedReply(true);
        m_unanswered.append(message());
        return 0;
    }
    return 0;
}

} // namespace tarnlight::test
