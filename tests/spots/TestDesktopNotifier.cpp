// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/DesktopNotifier.h"
#include "spots/SpotNews.h"
#include "support/NotificationService.h"
#include "support/TempAppFolder.h"

#include <QSignalSpy>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// An upper limit only: the waiting macros go on as soon as their condition holds, so a passing run
// does not take this long.
constexpr int WaitMs = 5000;

// The summit name is the same for each spot, so it shows up in a body even where the summit
// reference is empty.
SpotPtr MakeSpot(const QString& station, const QString& summit, const QString& frequency, const QString& mode) {
    auto spot = std::make_shared<Spot>();
    spot->Station = station;
    spot->SummitDesignator = summit;
    spot->SummitName = QStringLiteral("Helvellyn");
    spot->FrequencyString = frequency;
    spot->ModeString = mode;
    return spot;
}

NewsAlert NewsOf(QList<SpotPtr> spots) {
    NewsAlert news;
    // Has to come before the move below, after which the parameter can no longer be relied on to
    // hold the spots.
    news.due = !spots.isEmpty();
    news.spots = std::move(spots);
    return news;
}
} // namespace

class TestDesktopNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void news_notifiesWithStationSummitFrequencyModeAndActions();
    void noAlertDue_sendsNothing();
    void actions_askToTuneOrOpenTheirSpot();
    void serviceThatErrs_oneEventLogLine();
    void serviceThatNeverAnswers_callerGoesOn();
    void noSessionBus_oneEventLogLineAndNothingSent();
    void text_data();
    void text();

private:
    // Holds the event log that EventLogMessages reads back.
    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<DBusSession> m_session;
    std::unique_ptr<NotificationService> m_service;
    std::unique_ptr<DesktopNotifier> m_notifier;
};

void TestDesktopNotifier::init() {
    // The order matters: the folder comes first so that log lines land in it, then the bus that
    // both connections need, then the service, so that it is registered before the notifier can
    // send anything.
    m_folder = std::make_unique<TempAppFolder>();
    m_session = std::make_unique<DBusSession>();
    QVERIFY2(!m_session->address().isEmpty(), qPrintable(m_session->error()));
    m_service = std::make_unique<NotificationService>();
    QVERIFY(m_service->registerOn(m_session->connect(QStringLiteral("service"))));
    // The notifier gets a connection of its own, so its calls really travel over the bus to the
    // service.
    m_notifier = std::make_unique<DesktopNotifier>(m_session->connect(QStringLiteral("client")));
}

void TestDesktopNotifier::cleanup() {
    // Takes down in the reverse order: notifier and service go before the connections they use,
    // and the bus goes after both connections are dropped. Dropping them by name frees "client"
    // and "service" for the next init().
    m_notifier.reset();
    m_service.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    m_session.reset();
    m_folder.reset();
}

void TestDesktopNotifier::news_notifiesWithStationSummitFrequencyModeAndActions() {
    m_notifier->Notify(NewsOf({MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 1, WaitMs);
    const NotificationService::Call call = m_service->calls.first();
    QCOMPARE(call.appName, QStringLiteral("Tarnlight"));
    QCOMPARE(call.summary, QStringLiteral("G4ABC/P on G/LD-003"));
    QCOMPARE(call.body, QStringLiteral("14.062 MHz, CW, Helvellyn"));
    // The list alternates between the key that comes back when the user chooses an action and the
    // label shown for it.
    QCOMPARE(call.actions, QStringList({"tune", "Tune", "open", "Open"}));
    QVERIFY(EventLogMessages(*m_folder).isEmpty());
}

void TestDesktopNotifier::noAlertDue_sendsNothing() {
    NewsAlert notDue = NewsOf({MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")});
    // The spot stays in the list, so it is the flag and not an empty list that has to stop this
    // notification.
    notDue.due = false;
    m_notifier->Notify(notDue);
    m_notifier->Notify(NewsAlert());
    // A notification sent after them is the first the service hears of.
    m_notifier->Notify(NewsOf({MakeSpot("M0XYZ", "G/SP-004", "7.032", "CW")}));
    // Calls from one connection arrive in the order they were sent, so a notification wrongly sent
    // earlier would be the first one here.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 1, WaitMs);
    QCOMPARE(m_service->calls.first().summary, QStringLiteral("M0XYZ on G/SP-004"));
}

void TestDesktopNotifier::actions_askToTuneOrOpenTheirSpot() {
    const SpotPtr first = MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW");
    const SpotPtr second = MakeSpot("M0XYZ", "G/SP-004", "7.032", "CW");
    QSignalSpy tune(m_notifier.get(), &DesktopNotifier::tuneRequested);
    QSignalSpy open(m_notifier.get(), &DesktopNotifier::openRequested);
    m_notifier->Notify(NewsOf({first}));
    // Waiting for each call before the next is sent fixes the numbering: the first spot has id 1,
    // the second id 2.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 1, WaitMs);
    m_notifier->Notify(NewsOf({second}));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 2, WaitMs);
    // The ids are known only once the answers arrived.
    QTest::qWait(200);

    // The later notification is answered first and the earlier one after it, so the notifier has
    // to remember the spot for each id and not just the latest one.
    m_service->invokeAction(2, QStringLiteral("tune"));
    QTRY_COMPARE_WITH_TIMEOUT(tune.size(), 1, WaitMs);
    // Compares the pointers: the signal has to carry the very spot that was notified, not an equal
    // copy.
    QCOMPARE(tune.first().first().value<SpotPtr>(), second);
    m_service->invokeAction(1, QStringLiteral("open"));
    QTRY_COMPARE_WITH_TIMEOUT(open.size(), 1, WaitMs);
    QCOMPARE(open.first().first().value<SpotPtr>(), first);
    // Another application's notification, or an action no notification offered: nothing.
    m_service->invokeAction(77, QStringLiteral("tune"));
    m_service->invokeAction(1, QStringLiteral("delete-everything"));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a stray
    // signal time to arrive.
    QTest::qWait(200);
    QCOMPARE(tune.size(), 1);
    QCOMPARE(open.size(), 1);
}

void TestDesktopNotifier::serviceThatErrs_oneEventLogLine() {
    m_service->setAnswer(NotificationService::Answer::Error);
    // All three calls must still reach the service, as one failure does not stop later
    // notifications, but only the first failure is logged.
    for (int i = 0; i < 3; ++i)
        m_notifier->Notify(NewsOf({MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 3, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(EventLogMessages(*m_folder).size(), 1, WaitMs);
    // The answers to the later calls may still be on their way; the pause gives a second log line
    // time to show up.
    QTest::qWait(200);
    QCOMPARE(EventLogMessages(*m_folder),
             QStringList("Desktop notifications - The desktop's notification service failed: "
                         "org.freedesktop.Notifications.Error.Broken"));
}

void TestDesktopNotifier::serviceThatNeverAnswers_callerGoesOn() {
    // The service sits in this same thread: a notifier that waited for its answer would never
    // get one, and the second notification would not reach it.
    m_service->setAnswer(NotificationService::Answer::Never);
    // No event loop runs between the two calls, so both are sent before the service can see
    // either.
    m_notifier->Notify(NewsOf({MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")}));
    m_notifier->Notify(NewsOf({MakeSpot("M0XYZ", "G/SP-004", "7.032", "CW")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 2, WaitMs);
}

void TestDesktopNotifier::noSessionBus_oneEventLogLineAndNothingSent() {
    // Uses its own notifier and connection name, leaving the working pair from init() alone. No
    // bus listens at this path, so the connection is never established.
    DesktopNotifier notifier(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    for (int i = 0; i < 3; ++i)
        notifier.Notify(NewsOf({MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")}));
    // Checked without waiting: the line is written during Notify() itself, once for three
    // attempts.
    QCOMPARE(EventLogMessages(*m_folder), QStringList("Desktop notifications - No D-Bus session is available, so no "
                                                      "desktop notification is shown"));
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

void TestDesktopNotifier::text_data() {
    QTest::addColumn<QList<SpotPtr>>("spots");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::newRow("one spot") << QList<SpotPtr>{MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW")}
                              << "G4ABC/P on G/LD-003"
                              << "14.062 MHz, CW, Helvellyn";
    // The first spot is spelled out and the rest are only counted, 3 - 1 = 2. The count is of
    // spots, not stations: M0XYZ appears twice and counts twice.
    QTest::newRow("three spots") << QList<SpotPtr>{MakeSpot("G4ABC/P", "G/LD-003", "14.062", "CW"),
                                                   MakeSpot("M0XYZ", "G/SP-004", "7.032", "CW"),
                                                   MakeSpot("M0XYZ", "G/SP-004", "7.032", "SSB")}
                                 << "G4ABC/P on G/LD-003"
                                 << "14.062 MHz, CW, Helvellyn (and 2 more)";
    // An empty frequency drops out together with its "MHz" and comma, while an empty summit leaves
    // a question mark in the summary.
    QTest::newRow("no frequency or summit") << QList<SpotPtr>{MakeSpot("G4ABC", "", "", "SSB")} << "G4ABC on ?"
                                            << "SSB, Helvellyn";
    // Notification bodies may be read as markup, so the angle brackets of the mode have to be
    // escaped to show up as typed.
    QTest::newRow("markup in a spot shows as text")
        << QList<SpotPtr>{MakeSpot("G4ABC", "G/LD-003", "14.062", "<b>CW</b>")} << "G4ABC on G/LD-003"
        << "14.062 MHz, &lt;b&gt;CW&lt;/b&gt;, Helvellyn";
}

void TestDesktopNotifier::text() {
    QFETCH(QList<SpotPtr>, spots);
    // Calls the text function directly, so nothing is sent over the bus here.
    const NotificationText text = NewsNotificationText(NewsOf(spots));
    QTEST(text.summary, "summary");
    QTEST(text.body, "body");
}

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "TestDesktopNotifier.moc"
