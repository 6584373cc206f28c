// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace tarnlight::test {

// A private D-Bus session bus: the real dbus-daemon, started for the test and stopped with it.
class DBusSession {
public:
    DBusSession();
    ~DBusSession();
    // The bus's address; empty when the daemon could not be started (error() says why).
    const QString& address() const { return m_address; }
    const QString& error() const { return m_error; }
    // A new connection to the bus under a name of the test's choosing.
    QDBusConnection connect(const QString& name) const;

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

// A desktop notification service for tests: it owns org.freedesktop.Notifications on a bus,
// records every Notify call, answers it with the next id, with an error, or not at all, and can
// send the signals of a user's action.
class NotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    enum class Answer { Id, Error, Never };

    struct Call {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    // Registers on the bus; false when the name or the object could not be taken.
    bool registerOn(const QDBusConnection& bus);
    void setAnswer(Answer answer) { m_answer = answer; }
    // Sends ActionInvoked(id, action) as the desktop does when the user clicks an action.
    void invokeAction(uint id, const QString& action);

    QList<Call> calls;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    std::optional<QDBusConnection> m_bus;
    Answer m_answer = Answer::Id;
    uint m_nextId = 1;
    QList<QDBusMessage> m_unanswered;
};

} // namespace tarnlight::test
