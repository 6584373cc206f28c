// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/DesktopNotifier.h"

#include "spots/SpotNews.h"
#include "util/EventLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace tarnlight {

namespace {
// Turns a due news alert into one notification call over D-Bus and turns the user's answer back
// into a signal about the spot. Notify sends the call without waiting; when the reply brings the
// service's id, the spot is stored under it in m_shown. The two slots later use that id to find
// the spot or to drop it. Failures of the bus and of the service share the flag m_failureLogged,
// so one logged failure of either kind silences both until a call succeeds.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString TuneAction = QStringLiteral("tune");
const QString OpenAction = QStringLiteral("open");
constexpr int CallTimeoutMs = 5000;
// Notifications the desktop still shows are few; older ones are let go beyond this.
constexpr int MostRemembered = 50;

// A text that is empty or only spaces becomes "?", so the title keeps its shape, as in "? on ?".
QString Listed(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("?") : text.trimmed();
}
} // namespace

NotificationText NewsNotificationText(const NewsAlert& news) {
    if (news.spots.isEmpty() || !news.spots.first())
        return {};
    const Spot& spot = *news.spots.first();
    NotificationText text;
    text.summary = Listed(spot.Station) + QStringLiteral(" on ") + Listed(spot.SummitDesignator);
    // Empty fields are left out, so no stray comma appears: "14.062", "CW", no summit name and
    // three spots give "14.062 MHz, CW (and 2 more)".
    QStringList parts;
    if (!spot.FrequencyString.trimmed().isEmpty())
        parts.append(spot.FrequencyString.trimmed() + QStringLiteral(" MHz"));
    if (!spot.ModeString.trimmed().isEmpty())
        parts.append(spot.ModeString.trimmed());
    if (!spot.SummitName.trimmed().isEmpty())
        parts.append(spot.SummitName.trimmed());
    text.body = parts.join(QStringLiteral(", "));
    if (news.spots.size() > 1)
        text.body += QStringLiteral(" (and %1 more)").arg(news.spots.size() - 1);
    // The body may hold markup on some desktops: the spot's texts show as they are.
    text.body = text.body.toHtmlEscaped();
    return text;
}

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

void DesktopNotifier::Notify(const NewsAlert& news) {
    if (!news.due || news.spots.isEmpty())
        return;
    // Only a notifier made without a bus gets here with m_bus empty; a bus given to the
    // constructor is kept.
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        logOnce(QStringLiteral("Desktop notifications - No D-Bus session is available, so no desktop notification "
                               "is shown"));
        return;
    }
    // Subscribing comes before the first call is sent, so a choice made on that notification is
    // heard. The empty service name accepts these signals from any sender.
    if (!m_subscribed) {
        m_bus->connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
        m_bus->connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint)));
        m_subscribed = true;
    }
    const NotificationText text = NewsNotificationText(news);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    const QStringList actions{TuneAction, QStringLiteral("Tune"), OpenAction, QStringLiteral("Open")};
    // The order and exact types of the arguments form the D-Bus signature of the call, hence the
    // explicit uint and int. The id 0 asks for a new notification rather than replacing one, and
    // -1 leaves the display time to the desktop.
    call << QStringLiteral("Tarnlight") << uint(0) << QString() << text.summary << text.body << actions << QVariantMap()
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, CallTimeoutMs), this);
    const SpotPtr spot = news.spots.first();
    // The spot is captured because its id is known only when the reply arrives. With this as
    // context and as the watcher's parent, the handler does not run after the notifier is gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, spot](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            logOnce(QStringLiteral("Desktop notifications - The desktop's notification service failed: ") +
                    reply.error().name());
            return;
        }
        m_failureLogged = false;
        // With 50 spots held, the whole map is emptied before the new one goes in; actions on the
        // earlier notifications then find no spot and do nothing.
        if (m_shown.size() >= MostRemembered)
            m_shown.clear();
        m_shown.insert(reply.value(), spot);
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action) {
    const SpotPtr spot = m_shown.value(id);
    // An id not in m_shown, such as one of another program's notification, yields a null spot.
    if (!spot)
        return;
    if (action == TuneAction)
        emit tuneRequested(spot);
    else if (action == OpenAction)
        emit openRequested(spot);
}

void DesktopNotifier::onNotificationClosed(uint id, uint) {
    m_shown.remove(id);
}

void DesktopNotifier::logOnce(const QString& text) {
    // The exchange sets the flag and returns its former value, so only the first failure in a row
    // is written.
    if (!std::exchange(m_failureLogged, true))
        WriteToEventLog(QString(), text);
}

} // namespace tarnlight
