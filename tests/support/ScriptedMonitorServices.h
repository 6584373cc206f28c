// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/MonitorServices.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace tarnlight::test {

// The other subsystems' routines as the test scripts them: each call is recorded by name, in
// order, with what the caller passed; results and new spots come from the script. A hook runs
// inside the Sotawatch read, so a test can act in the middle of a pass.
class ScriptedMonitorServices : public MonitorServices {
public:
    struct SotawatchCall {
        SotawatchSource source;
        QString sinceID;
    };
    // Holds the scalar arguments of one gateway pass; spots is the size of the collection passed,
    // not its content.
    struct GatewayCall {
        int dupeAge;
        int finalDelay;
        int sameStation;
        QString sound;
        bool playOnSent;
        bool playOnDupe;
        int spots;
    };

    // Takes one batch per read: with two batches scripted, the third read leaves colSpots as the
    // caller passed it. The outputs are filled before the hook runs, so the hook acts when the
    // results are in place but the caller has not got control back.
    int GetSotawatchSpots(SotawatchSource source, const QString& sinceID, const TestSettings&, TextCollection&,
                          SpotIntakeState&, QString& latestSpotID, SpotCollection& colSpots, QString&) override {
        calls.append(QStringLiteral("GetSotawatchSpots"));
        sotawatchCalls.append({source, sinceID});
        if (!sotawatchBatches.isEmpty())
            colSpots = sotawatchBatches.takeFirst();
        // Unlike a batch, this ID is not used up: each read reports it until the test changes it,
        // and an empty one leaves the caller's ID alone.
        if (!latestSpotIDAfterRead.isEmpty())
            latestSpotID = latestSpotIDAfterRead;
        // A copy, so that the hook may replace itself.
        if (const std::function<void()> hook = duringSotawatchRead)
            hook();
        return sotawatchResult;
    }

    // Keeps only the latest call's arguments, the numbers as text: limits of 60 and 12 are stored
    // as "60" and "12" after the address. The alert collections are left untouched.
    int GetAlertsFromSotawatchHTMLPage(const QString& theURL, int maxMinutesAfterAlertTime, int maxAlertAgeInHours,
                                       AlertCollection&, TextCollection&, TextCollection&, QString&) override {
        calls.append(QStringLiteral("GetAlertsFromSotawatchHTMLPage"));
        alertsArguments = {theURL, QString::number(maxMinutesAfterAlertTime), QString::number(maxAlertAgeInHours)};
        return alertsResult;
    }

    // The empty first entry stands where the page read has its address, so the minutes are at
    // index 1 and the hours at index 2 for both sources.
    int GetAlertsFromSotaApi(int maxMinutesAfterAlertTime, int maxAlertAgeInHours, AlertCollection&, TextCollection&,
                             TextCollection&, QString&) override {
        calls.append(QStringLiteral("GetAlertsFromSotaApi"));
        alertsArguments = {QString(), QString::number(maxMinutesAfterAlertTime), QString::number(maxAlertAgeInHours)};
        return alertsResult;
    }

    // Records the name only; no file is written.
    int WriteAlertsFile(const QString& fileName, const AlertCollection&, QString&) override {
        calls.append(QStringLiteral("WriteAlertsFile"));
        alertFiles.append(fileName);
        return -1;
    }

    // Opens no socket; host "localhost" and port 7000 are recorded as "localhost:7000", replacing
    // the address of an earlier call.
    int OpenRBNConnection(const QString& host, int port, QString&) override {
        calls.append(QStringLiteral("OpenRBNConnection"));
        rbnAddress = host + u':' + QString::number(port);
        return -1;
    }

    int CloseRBNConnection(QString&) override {
        calls.append(QStringLiteral("CloseRBNConnection"));
        return -1;
    }

    // Fills only the collection of new spots. The one before it is left as it was, so merging is
    // up to the caller.
    int ServiceRBNConnection(const SpotFilter&, const TextCollection&, const TextCollection&, const AlertCollection&,
                             SpotCollection&, SpotCollection& colNewSpots) override {
        calls.append(QStringLiteral("ServiceRBNConnection"));
        if (!rbnBatches.isEmpty())
            colNewSpots = rbnBatches.takeFirst();
        return rbnResult;
    }

    int PerformGatewayProcessing(GatewayContext&, const SpotCollection& spots, int dupeAge, int finalDelay,
                                 int sameStation, const QString& sound, bool playOnSent, bool playOnDupe,
                                 QString&) override {
        calls.append(QStringLiteral("PerformGatewayProcessing"));
        gatewayCalls.append({dupeAge, finalDelay, sameStation, sound, playOnSent, playOnDupe, spots.Count()});
        return -1;
    }

    // The hook runs before the call is recorded, so count() does not include this load yet. It is
    // called in place and not from a copy, so it must not replace itself while running.
    int LoadKnownActivators(TextCollection&, QString&) override {
        if (duringKnownActivatorsLoad)
            duringKnownActivatorsLoad();
        return record("LoadKnownActivators");
    }
    int LoadExcludedActivators(TextCollection&, QString&) override { return record("LoadExcludedActivators"); }
    int LoadTrustedSpotters(TextCollection&, QString&) override { return record("LoadTrustedSpotters"); }

    // Counts exact matches of the routine's name over the object's whole life, unless the test
    // clears calls.
    int count(const QString& name) const { return static_cast<int>(calls.count(name)); }

    // Script
    QList<SpotCollection> sotawatchBatches; // the new spots of the next reads, in order
    // Returned whatever else is scripted: a changed result still uses up a batch and delivers its
    // spots.
    int sotawatchResult = -1;
    QString latestSpotIDAfterRead;
    std::function<void()> duringSotawatchRead;
    int alertsResult = -1;
    QList<SpotCollection> rbnBatches;
    int rbnResult = -1;
    std::function<void()> duringKnownActivatorsLoad;

    // Record
    QStringList calls;
    QList<SotawatchCall> sotawatchCalls;
    QStringList alertsArguments;
    QStringList alertFiles;
    QString rbnAddress;
    QList<GatewayCall> gatewayCalls;

private:
    // Shared by the three list loaders: it answers 0 and adds nothing to the caller's collection.
    int record(const char* name) {
        calls.append(QString::fromLatin1(name));
        return 0;
    }
};

} // namespace tarnlight::test
