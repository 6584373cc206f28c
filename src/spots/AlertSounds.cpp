// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/AlertSounds.h"

#include "settings/Controls.h"
#include "spots/SoundPlayer.h"
#include "spots/SpotFilter.h"
#include "spots/SpotNews.h"
#include "util/AppFolder.h"
#include "util/MonitorView.h"
#include "util/PathHelpers.h"
#include "util/RadioHelpers.h"

#include <QList>
#include <QStringList>

namespace tarnlight {

namespace {

// The test callsign whose sound file, when present, takes precedence over every other.
const QString TestCallsign = QStringLiteral("Q0QQ");

// A name taken from a spot becomes a file name only when it is made of letters, digits and "-":
// no folder part, no dots, nothing the file system reads specially.
bool IsSafeSoundName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'))
            return false;
    }
    return true;
}

// The sound file named after a station or summit, when the name is safe and the file exists.
QString SpecialSoundFile(const QString& name) {
    if (!IsSafeSoundName(name))
        return QString();
    const QString path = AppFolder() + name + QStringLiteral(".wav");
    return FileExists(path) ? path : QString();
}

void AddOnce(QStringList& list, const QString& text) {
    if (!list.contains(text, Qt::CaseInsensitive))
        list.append(text);
}

// The sound for the alerted stations and summits: the test callsign's file, else the first
// station's file, else the file of the first summit reference (or leading part of it) that has
// one, else the alert sound.
QString ChooseSoundFile(const QStringList& callsigns, const QStringList& summits, const QString& alertSound) {
    if (callsigns.contains(TestCallsign, Qt::CaseInsensitive)) {
        const QString path = SpecialSoundFile(TestCallsign);
        if (!path.isEmpty())
            return path;
    } else {
        for (const QString& callsign : callsigns) {
            const QString path = SpecialSoundFile(callsign);
            if (!path.isEmpty())
                return path;
        }
    }
    for (const QString& summit : summits) {
        const QString name = QString(summit).replace(u'/', u'-');
        for (int length = name.size(); length > 0; --length) {
            const QString path = SpecialSoundFile(name.left(length));
            if (!path.isEmpty())
                return path;
        }
    }
    return alertSound;
}

} // namespace

void PlayAlertSounds(const SpotCollection& colNew, const SpotCollection& colAll, const SpotFilter& filter,
                     const TestSettings& testSettings, MonitorView* window, bool suppress, SoundPlayer& player) {
    if (colNew.isEmpty() || filter.PlaySoundWhen == Never)
        return;
    if (suppress && testSettings.TestMode1 == 0 && testSettings.TestMode2 == 0)
        return;
    // With FilterAlertSounds the display boxes and the spot-source choices pick the candidates.
    SpotCollection filtered;
    if (filter.FilterAlertSounds) {
        SpotFilter withSources = filter;
        withSources.NoSpotSourceFiltering = false;
        GetFilteredSpots(withSources, colNew, filtered);
    }
    const SpotCollection& candidates = filter.FilterAlertSounds ? filtered : colNew;

    if (candidates.isEmpty())
        return;
    const SpotNewsIndex news(colAll, candidates, filter.PlaySoundWhen);
    bool soundDue = false;
    QStringList alertedCallsigns;
    QStringList alertedSummits;
    for (const SpotPtr& candidate : candidates) {
        if (!candidate || !news.IsNews(*candidate))
            continue;
        soundDue = true;
        AddOnce(alertedCallsigns, GetBaseCallsign(candidate->stationBaseCallsign));
        AddOnce(alertedSummits, candidate->SummitDesignator.trimmed());
    }
    if (!soundDue)
        return;

    if (filter.ShowWindowOnAlert && window && window->IsMinimized()) {
        window->SetCurrentTab(0);
        window->RestoreWindow();
    }

    const QString sound = ChooseSoundFile(alertedCallsigns, alertedSummits, filter.AlertSound);
    QString errString;
    PlaySoundFile(sound, false, errString, player);
}

bool PlaySoundFile(const QString& fileName, bool waitUntilDone, QString& errString, SoundPlayer& player) {
    errString.clear();
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return false;
    const QString path = AppFilePath(name);
    if (!FileExists(path)) {
        errString = QStringLiteral("The sound file ") + path + QStringLiteral(" does not exist.");
        return true;
    }
    int result = 0;
    if (!player.Play(path, waitUntilDone, result))
        errString = QStringLiteral("Unexpected return value from the sound player: ") + QString::number(result);
    return true;
}

void PlayAlertSoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view) {
    QString errString;
    if (!PlaySoundFile(controls.txtAlertSound, false, errString, player))
        errString = QStringLiteral("No sound file has been specified.");
    if (!errString.isEmpty())
        view.ShowMessage(QStringLiteral("Play Alert Sound"), errString, MonitorView::Icon::Exclamation);
}

} // namespace tarnlight
