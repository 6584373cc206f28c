// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SettingsReload.h"

#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/SettingsCatalogue.h"

#include <QFile>

namespace tarnlight {

// Loads a settings file into the objects it is given, and works out what differs between two sets
// of settings or two callsign lists. A caller can load into separate objects, compare them with
// those in force, and then copy the controls across with TakeControls. The comparison has to come
// before that copy, because afterwards both sides hold the same values and no change shows.
// Failures are told by a false result with a sentence in reason, which stays untouched on success.
bool LoadSettingsAfresh(const QString& path, Controls& controls, HiddenSettings& hidden, PasswordStore& passwords,
                        QString& reason) {
    QFile file(path);
    // An unreadable file would read as empty: every setting would fall back to its built-in value.
    if (file.exists() && !file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("The settings file %1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // The file was opened only to prove it readable; LoadSettings gets the path and reads it by
    // itself. A file that does not exist was never opened, passes the check above and is left to
    // LoadSettings to judge.
    file.close();
    QString errString;
    // Success is -1 alone, so 0 counts as a failure here too.
    if (LoadSettings(path, controls, hidden, passwords, errString) != -1) {
        reason = QStringLiteral("The settings file %1 cannot be loaded: %2").arg(path, errString);
        return false;
    }
    return true;
}

QStringList ChangedControls(const Controls& before, const Controls& after) {
    QStringList changed;
    // The names come from before and each is looked up in after without a null check, so both
    // objects must know the same names. The result keeps the order of names().
    for (const QString& name : before.names())
        if (before.member(name)->variant() != after.member(name)->variant())
            changed.append(name);
    return changed;
}

// Copies values into the members target already has instead of replacing them, so pointers to
// those members stay good.
void TakeControls(const Controls& source, Controls& target) {
    for (const QString& name : source.names())
        target.member(name)->setVariant(source.member(name)->variant());
}

QStringList ChangedHiddenSettings(const HiddenSettings& before, const HiddenSettings& after) {
    QStringList changed;
    // The parameters are auto because the settings differ in type; a type needs only an == to be
    // compared here.
    const auto compare = [&changed](const char* key, const auto& a, const auto& b) {
        if (!(a == b))
            changed.append(QLatin1String(key));
    };
    const HiddenSettings& a = before;
    const HiddenSettings& b = after;
    // Each setting is compared by its own line, so a new hidden setting needs one here or its
    // change goes unreported. If only prvRBNPort differs, say 7000 before and 7001 after, the
    // result is the single entry RBNPort.
    compare("MaxAlertAgeInHours", a.prvMaxAlertAgeInHours, b.prvMaxAlertAgeInHours);
    compare("MaxWinsockControlInstances", a.prvMaxWinsockControlInstances, b.prvMaxWinsockControlInstances);
    compare("TestMode1", a.prvTestMode1, b.prvTestMode1);
    compare("TestMode1String", a.prvTestMode1String, b.prvTestMode1String);
    compare("TestMode2", a.prvTestMode2, b.prvTestMode2);
    compare("TestMode2String", a.prvTestMode2String, b.prvTestMode2String);
    compare("TestButton", a.prvTestButton, b.prvTestButton);
    compare("LogRawSpots", a.prvLogRawSpots, b.prvLogRawSpots);
    compare("LogAlertsAfterSelfSpots", a.prvLogAlertsAfterSelfSpots, b.prvLogAlertsAfterSelfSpots);
    compare("SOTAAPIEpochIntervalInSeconds", a.prvSOTAAPIEpochIntervalInSeconds, b.prvSOTAAPIEpochIntervalInSeconds);
    compare("RBNHost", a.prvRBNHost, b.prvRBNHost);
    compare("RBNPort", a.prvRBNPort, b.prvRBNPort);
    compare("RBNDigitalPort", a.prvRBNDigitalPort, b.prvRBNDigitalPort);
    compare("RBNShowAllSpottedTypes", a.prvRBNShowAllSpottedTypes, b.prvRBNShowAllSpottedTypes);
    compare("RBNDontFilter100HzFrequencyErrors", a.prvRBNDontFilter100HzFrequencyErrors,
            b.prvRBNDontFilter100HzFrequencyErrors);
    compare("RBNConnectionTimeout", a.prvRBNConnectionTimeout, b.prvRBNConnectionTimeout);
    compare("RBNSilenceTimeoutInSeconds", a.prvRBNSilenceTimeoutInSeconds, b.prvRBNSilenceTimeoutInSeconds);
    compare("Twitter", a.prvURLTwitterSearch, b.prvURLTwitterSearch);
    compare("Callsign", a.prvURLCallsignLookup, b.prvURLCallsignLookup);
    compare("Summit", a.prvURLSummitPage, b.prvURLSummitPage);
    compare("SotawatchAlerts", a.prvURLSotawatchAlerts, b.prvURLSotawatchAlerts);
    compare("SpotliteSpotSubmitURL", a.prvURLSpotliteSubmit, b.prvURLSpotliteSubmit);
    compare("RSSFeed", a.prvURLRSSFeed, b.prvURLRSSFeed);
    compare("SOTAAPI", a.prvURLSOTAAPI, b.prvURLSOTAAPI);
    return changed;
}

// Takes the difference of the lists in both directions. With A and B before and B and C after, the
// text is "added C; removed A". A list that was merely reordered gives an empty string.
QString CallsignListChanges(const TextCollection& before, const TextCollection& after) {
    const auto missingFrom = [](const TextCollection& from, const TextCollection& other) {
        QStringList missing;
        for (const QString& callsign : from)
            if (!other.Contains(callsign))
                missing.append(callsign);
        return missing;
    };
    const QStringList added = missingFrom(after, before);
    const QStringList removed = missingFrom(before, after);
    QStringList parts;
    if (!added.isEmpty())
        parts.append(QStringLiteral("added ") + added.join(QStringLiteral(", ")));
    if (!removed.isEmpty())
        parts.append(QStringLiteral("removed ") + removed.join(QStringLiteral(", ")));
    // A part is present only when it has callsigns, so the semicolon appears only when there were
    // both additions and removals.
    return parts.join(QStringLiteral("; "));
}

} // namespace tarnlight
