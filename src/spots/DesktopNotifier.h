// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace tarnlight {

struct NewsAlert;

// The title and body of the desktop notification of an alert: the first news spot's station,
// summit, frequency and mode, and how many more came with it.
struct NotificationText {
    QString summary;
    QString body;
};
NotificationText NewsNotificationText(const NewsAlert& news);

// Tells the desktop of news through its notification service (org.freedesktop.Notifications on
// the session bus), with the actions "Tune" and "Open". Calls never wait: a slow service or one
// that answers with an error costs the caller nothing, and a failure is written to the event log
// once until a notification goes through again. Without a session bus nothing is sent and the
// event log says so once.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    // The desktop's own session bus.
    explicit DesktopNotifier(QObject* parent = nullptr);
    // Another bus (tests run their own).
    explicit DesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Sends the notification of an alert that is due; nothing for one that is not.
    void Notify(const NewsAlert& news);

signals:
    // The user chose an action of the notification of this spot.
    void tuneRequested(const tarnlight::SpotPtr& spot);
    void openRequested(const tarnlight::SpotPtr& spot);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void logOnce(const QString& text);

    // The bus to use; the session bus is looked for at the first notification.
    std::optional<QDBusConnection> m_bus;
    bool m_subscribed = false;
    bool m_failureLogged = false;
    // The spot of each notification still on the desktop, by the service's id of it.
    QHash<uint, SpotPtr> m_shown;
};

} // namespace tarnlight
