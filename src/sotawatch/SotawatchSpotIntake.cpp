// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotawatchSpotIntake.h"

#include "alerts/AlertDurationOverrides.h"
#include "alerts/AlertMatching.h"
#include "alerts/AlertModifications.h"
#include "alerts/AlertsFile.h"
#include "alerts/AlertsPageReader.h"
#include "alerts/SotaApiAlertReader.h"
#include "settings/HiddenSettings.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "spots/SpotFilter.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/Failure.h"
#include "util/TimeHelpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <exception>

namespace tarnlight {

namespace {
// Turns freshly read spots into changes of the alert list. GetSotawatchSpots reads a batch, drops
// the spots that AdmitOutsideSpot refuses, then builds one SelfSpotIntake for the batch, calls
// Take for each remaining spot from the oldest to the newest, and calls Finish once. The alert
// collections are the caller's own, reached through SpotIntakeState, so removals and additions
// show there at once. The DEL and ADD lines are gathered along the way and stored only by Finish.
const QString Routine = QStringLiteral("GetSotawatchSpots");

void Log(const QString& message) {
    WriteToEventLog(QString(), Routine + QStringLiteral(" - ") + message);
}

// A spot saying the activation has ended: "QRT" as its mode (the SOTA API's QRT spots) or as the
// first word of its comment.
bool IsQRTSpot(const Spot& spot) {
    // Characters that are not part of a word may come before QRT, and a word boundary must follow
    // it: "- qrt, thanks" matches, "going QRT" and "QRTing" do not.
    static const QRegularExpression firstWord(QStringLiteral("^\\W*QRT\\b"), QRegularExpression::CaseInsensitiveOption);
    return spot.ModeString.compare(u"QRT", Qt::CaseInsensitive) == 0 || firstWord.match(spot.Comment).hasMatch();
}

// Turns the self-spots and trusted chasers' spots of one batch into alert changes: the alerts of
// the station in window are removed, and unless the spot opts out, ends the activation (QRT) or
// is of an excluded activator, a self-spot alert takes their place.
class SelfSpotIntake {
public:
    // Both time values are taken once per batch, so its spots are aged against one moment and its
    // alert keys start with the same time text.
    SelfSpotIntake(SotawatchSource source, const HiddenSettings& settings, const SotaApiReaders& sotaApi,
                   SpotIntakeState& alerts, TextCollection& colKnownActivators)
        : m_source(source), m_settings(settings), m_sotaApi(sotaApi), m_alerts(alerts),
          m_colKnownActivators(colKnownActivators), m_utcNowText(UTCNowString()), m_utcNow(clock().UTCNow()) {}

    void Take(Spot& spot) {
        const QString& spotter = spot.SpotterBaseCallsign;
        // The flag is written into the caller's spot, so it stays set in colSpots after the
        // intake.
        if (m_alerts.colTrustedSpotters.Contains(spotter))
            spot.SpotterIsTrustedSpotter = true;
        if (!spot.IsSelfSpot && !spot.SpotterIsTrustedSpotter)
            return;
        const QString& station = spot.stationBaseCallsign;
        WriteToEventLog(QString(), QString());
        // A trusted spotter who spots their own station falls through to the second branch and is
        // logged as a self-spot.
        if (spotter != station && spot.SpotterIsTrustedSpotter)
            Log(QStringLiteral("Spot of ") + spot.Station + QStringLiteral(" received from trusted chaser ") + spotter +
                QStringLiteral(" with this comment: {") + spot.Comment + u'}');
        else if (spotter == station)
            Log(QStringLiteral("Self-spot of ") + spot.Station + QStringLiteral(" received with this comment: {") +
                spot.Comment + u'}');
        // This decides only about the addition. The removal further down runs either way, so a QRT
        // spot clears the station's matching alerts and puts none in their place.
        const bool makeAlert =
            !CommentOptsOut(spot.Comment) && !IsQRTSpot(spot) && !m_alerts.colExcludedActivators.Contains(station);

        // A self-spot acts as of its own time (one read again at start-up may be hours old); once
        // the window of the alert it would make has passed, it changes nothing.
        const QDateTime spotTime = SpotTime(spot);
        const AlertWindows windows = ReadAlertDurationOverrides(station);
        // The station's override counts only above zero, so an override of 0 with a filter default
        // of 180 gives 180. If neither is positive, the age test below is skipped.
        const qint32 window = windows.MaxMinutesAfterAlertTime > 0 ? windows.MaxMinutesAfterAlertTime
                                                                   : m_alerts.objSpotFilter.MaxMinutesAfterAlertTime;
        // With a window of 120, a spot 119 minutes old still acts and one 120 minutes old does
        // not. Testing this before the refresh keeps an outdated spot from causing a read of the
        // alerts.
        if (window > 0 && WholeMinuteDifference(spotTime, m_utcNow) >= window) {
            Log(QStringLiteral("The spot of ") + spotTime.toString(QStringLiteral("hh:mm")) +
                QStringLiteral(" UTC is older than its alert window: no alert changed."));
            return;
        }
        // The order matters: matching needs the refreshed alerts, and the removal must precede the
        // addition, or the new alert, which carries the spot's own time, could be matched and
        // removed as well.
        RefreshAlertsOnce();
        RemoveAlertsInWindow(station, spotTime);
        if (makeAlert)
            AddSelfSpotAlert(spot, windows);
    }

    // Archives the alerts after additions and stores the changes.
    void Finish() const {
        // A batch that only removed alerts is not archived, but its DEL lines are still appended
        // below.
        if (m_added && m_settings.prvLogAlertsAfterSelfSpots)
            WriteAlertsFile(QStringLiteral("SOTAAlertsAfterSelfSpots_") +
                                clock().LocalNow().toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".txt"),
                            m_alerts.colAlerts);
        AppendAlertModifications(QString(), m_modifications);
    }

private:
    void RefreshAlertsOnce() {
        if (m_refreshed)
            return;
        // Set before the read, so that a batch asks for the alerts at most once, even if the read
        // fails.
        m_refreshed = true;
        QString errString;
        if (m_source == SotawatchSource::SOTAAPI)
            m_sotaApi.alerts.GetAlertsFromSotaApi(m_sotaApi.access, m_alerts.objSpotFilter.MaxMinutesAfterAlertTime,
                                                  m_settings.prvMaxAlertAgeInHours, m_alerts.colAlerts,
                                                  m_alerts.colAlertStations, m_colKnownActivators, errString);
        else
            GetAlertsFromSotawatchHTMLPage(m_settings.prvURLSotawatchAlerts,
                                           m_alerts.objSpotFilter.MaxMinutesAfterAlertTime,
                                           m_settings.prvMaxAlertAgeInHours, m_alerts.colAlerts,
                                           m_alerts.colAlertStations, m_colKnownActivators, errString);
    }

    // A spot without a time of its own is one of now.
    QDateTime SpotTime(const Spot& spot) const {
        // A time in another zone is converted, since the age test, the matching and the alert's
        // hh:mm text all work in UTC.
        return spot.UTCDateTime.isValid() ? spot.UTCDateTime.toUTC() : m_utcNow;
    }

    // The station's alerts without a window of their own whose window holds the spot's time.
    void RemoveAlertsInWindow(const QString& station, const QDateTime& spotTime) {
        // GetMatchedAlerts asks for these outputs, but only the collection it returns is used
        // here.
        QString bestAlertID;
        qint32 bestDistanceMinutes = 0;
        qint32 unmatchedAlertCount = 0;
        QString errString;
        const std::optional<AlertCollection> matched =
            GetMatchedAlerts(station, spotTime, true, m_alerts.colAlerts, m_alerts.colAlertStations,
                             m_alerts.objSpotFilter, bestAlertID, bestDistanceMinutes, unmatchedAlertCount, errString);
        if (!matched)
            return;
        Log(QStringLiteral("Removing alerts:"));
        for (const SOTAAlertPtr& alert : *matched) {
            const QString line = AlertModificationLine(QStringLiteral("DEL"), *alert);
            m_modifications.append(line);
            // The loop runs over the matched collection, so removing from colAlerts does not
            // disturb it.
            m_alerts.colAlerts.Remove(alert->ID);
            WriteToEventLog(QString(), line);
        }
    }

    void AddSelfSpotAlert(const Spot& spot, const AlertWindows& windows) {
        const QString& station = spot.stationBaseCallsign;
        auto alert = std::make_shared<SOTAAlert>();
        // The key joins the batch's time text, the station and the summit, so two spots of one
        // station on one summit in the same batch get the same key.
        alert->AlertKey =
            m_utcNowText + u'_' + station + u'_' + spot.SummitDesignator + QStringLiteral("_!SPOT_ALERT!");
        alert->ID = alert->AlertKey;
        alert->Comment = spot.Comment;
        alert->IsSelfSpotAlert = true;
        alert->LocalDateAndTimeRetrieved = clock().LocalNow();
        alert->Spotter = spot.SpotterBaseCallsign;
        alert->Station = station;
        alert->stationBaseCallsign = station;
        alert->SummitDesignator = spot.SummitDesignator;
        // The override values are stored as they were read; the filter default that Take falls
        // back on is not written into the alert.
        alert->MaxMinutesBeforeAlertTime = windows.MaxMinutesBeforeAlertTime;
        alert->MaxMinutesAfterAlertTime = windows.MaxMinutesAfterAlertTime;
        const QDateTime alertTime = SpotTime(spot);
        alert->SetUTCAlertDateAndTime(alertTime);
        // The C locale gives English month names whatever the system language is. A spot without a
        // time uses the batch's time text, matching the fallback in SpotTime.
        alert->UTCAlertDateStr = spot.UTCDateTime.isValid()
                                     ? QLocale::c().toString(alertTime, QStringLiteral("MMM dd yyyy hh:mm:ss"))
                                     : m_utcNowText;
        alert->UTCAlertTimeStr = alertTime.toString(QStringLiteral("hh:mm"));

        // Position 1 is the front of the list. If the alert is not accepted, no ADD line is
        // written, m_added is left alone and the station list is not extended.
        if (!m_alerts.colAlerts.AddBefore(1, alert, alert->ID))
            return;
        const QString line = AlertModificationLine(QStringLiteral("ADD"), *alert);
        m_modifications.append(line);
        m_added = true;
        Log(QStringLiteral("Adding alert:"));
        WriteToEventLog(QString(), line);
        AddAlertStation(station, m_alerts.colAlertStations);
    }

    const SotawatchSource m_source;
    const HiddenSettings& m_settings;
    const SotaApiReaders& m_sotaApi;
    SpotIntakeState& m_alerts;
    TextCollection& m_colKnownActivators;
    const QString m_utcNowText;
    const QDateTime m_utcNow;
    QStringList m_modifications;
    bool m_refreshed = false;
    bool m_added = false;
};
} // namespace

int GetSotawatchSpots(SotawatchSource source, const QString& getSpotsSinceThisSpotID,
                      const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                      const HiddenSettings& settings, const SotaApiReaders& sotaApi, SpotIntakeState& alerts,
                      QString& latestSpotID, SpotCollection& colSpots, QString& errString) {
    errString.clear();
    try {
        const int result = ReadSotawatchSpots(source, {settings.prvURLRSSFeed, settings.prvURLTwitterSearch, sotaApi},
                                              getSpotsSinceThisSpotID, objTestSettings, colKnownActivators,
                                              latestSpotID, colSpots, errString);
        // Going backwards keeps the positions still to be visited valid: removing item 3 of 5
        // shifts only items 4 and 5, which are already done. A null entry is kept here and skipped
        // in the later loop.
        for (int position = colSpots.Count(); position >= 1; --position) {
            const SpotPtr& spot = colSpots.Item(position);
            if (QString rejection; spot && !AdmitOutsideSpot(*spot, rejection)) {
                Log(rejection);
                colSpots.RemoveAt(position);
            }
        }
        // With nothing left, the alerts are neither read nor changed. latestSpotID keeps what the
        // reader set, even if that spot was just rejected.
        if (colSpots.isEmpty())
            return result;
        SelfSpotIntake intake(source, settings, sotaApi, alerts, colKnownActivators);
        // Oldest first, so that each self-spot alert goes in front of the one before it.
        for (int position = colSpots.Count(); position >= 1; --position)
            if (const SpotPtr& spot = colSpots.Item(position))
                intake.Take(*spot);
        intake.Finish();
        return result;
    } catch (const std::exception& e) {
        LogFailure(Routine, Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())}, &errString);
        // 0 differs from the -1 and -100 that SotawatchSpotSource::Poll tests for, so Poll records
        // a failure but leaves the label of the reader in use as it was.
        return 0;
    }
}

} // namespace tarnlight
