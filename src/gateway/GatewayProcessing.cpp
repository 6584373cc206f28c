// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayProcessing.h"

#include "gateway/DupeCheckSpotSource.h"
#include "gateway/GatewayDecisions.h"
#include "gateway/GatewaySendTimes.h"
#include "gateway/SpotSubmitter.h"
#include "settings/Controls.h"
#include "spots/AlertSounds.h"
#include "spots/SpotList.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/Wait.h"

#include <cmath>
#include <cstdlib>
#include <exception>

namespace tarnlight {

namespace {
// Takes a pass's new RBN spots one at a time and posts to Sotawatch those that get through a chain
// of checks: excluded activator, duplicate among the window's spots, duplicate in a fresh read
// after the delay, recent post of the same station. PerformGatewayProcessing filters the spots and
// clamps the numbers, then hands each spot to GatewayPass::Process, whose Next value says whether
// the batch goes on. Refusals and posts alike are recorded in context.decisions. A post's time is
// stored before the next spot is looked at, so the spots have to be processed in sequence.
constexpr int DefaultDupeSpotMaxAgeInMinutes = 30;
constexpr int LeastSecondsBetweenSpotsOfSameStation = 5;

void Log(const QString& message) {
    WriteToEventLog(QString(), QStringLiteral("PerformGatewayProcessing - ") + message);
}

QString Delimited(const SpotPtr& spot) {
    return SpotToDelimitedText(spot, QStringLiteral("|"));
}

// A gateway log entry of one spot between an explanation and a separator.
void LogRefusal(const SpotPtr& spot, const QString& explanation) {
    // The log lines are set on the shared spot itself, not on a copy, so whoever else holds this
    // spot sees them too.
    spot->LogLinePreceeding = explanation;
    spot->LogLineFollowing = GatewayLogLongRule;
    SpotCollection entry;
    entry.Add(spot);
    WriteGatewaySpotLog(entry);
}

// Two frequencies less than 1 kHz apart. The difference is taken to 10 Hz: spots hold their
// frequency as a float, whose error at 14 MHz would make 1.0 kHz apart read as 0.9995.
bool WithinOneKHz(float a, float b) {
    // A difference in MHz times 1e5 counts steps of 10 Hz, so 100 steps are 1 kHz. 14.0620 and
    // 14.0625 give 50 and match; 14.062 and 14.063 give a value close to 100 that rounds to 100,
    // and do not.
    return std::round(std::fabs(static_cast<double>(a) - b) * 1e5) < 100;
}

// The sources of the window's Sotawatch spots and of the final check, as the logs name them.
QString BothSourcesName(const Controls& controls, const QString& finalSource) {
    QString intake;
    switch (controls.ChosenSotawatchSource()) {
    case SotawatchSource::SOTAAPI:
        intake = QStringLiteral("SOTA API");
        break;
    case SotawatchSource::RSSFeed:
        intake = QStringLiteral("RSS");
        break;
    case SotawatchSource::TwitterSearch:
        intake = QStringLiteral("Twitter");
        break;
    }
    // One name is enough when both reads used the same source. With Twitter chosen and a final
    // source named "RSS" the result is "RSS OR Twitter".
    return intake == finalSource ? finalSource : finalSource + QStringLiteral(" OR ") + intake;
}

// One pass over the batch; the members are what every spot's decision needs.
class GatewayPass {
public:
    GatewayPass(GatewayContext& context, int dupeAge, int delay, int minimumSeconds, const QString& sound,
                bool playOnSent, bool playOnDupe, bool dryRun)
        : c(context), m_dupeAge(dupeAge), m_delay(delay), m_minimumSeconds(minimumSeconds), m_sound(sound),
          m_playOnSent(playOnSent), m_playOnDupe(playOnDupe), m_dryRun(dryRun) {}

    // Continue means only that the batch goes on: it is returned for a refused spot and a failed
    // post as well as for a sent one. The other three end the batch, and by then Process has
    // already recorded the decision of its own spot, so the caller refuses just the spots after
    // it.
    enum class Next { Continue, Abort, TimedOut, Closed };

    // Decides about one spot and records the decision, also when the batch ends with it.
    Next Process(const SpotPtr& spot, const QString& login, const QString& password, QString& errString) {
        // The base callsign, not the station as spotted, is what the exclusion list, both
        // duplicate checks and the send times are compared by.
        const QString base = GetBaseCallsign(spot->Station);
        Log(QStringLiteral("Begin processing alert matched spot for ") + spot->Station +
            QStringLiteral(" (BaseCallsign=") + base + QStringLiteral("):") + Delimited(spot));
        // Comes first because it needs neither the delay nor a read of Sotawatch.
        if (KeyExists(c.colExcludedActivators, base)) {
            LogRefusal(spot, QStringLiteral(" - - - The following spot not submitted because activator is excluded "
                                            "from spotting - - -"));
            Log(QStringLiteral("Activator is an excluded activator:") + base);
            refuse(*spot, Rule::Excluded, QStringLiteral("the user's excluded activators hold ") + base);
            return Next::Continue;
        }
        // Read once, before the delay, and shared by the checks below: spot ages and the time
        // since the last post are measured from the start of this spot's processing, not from the
        // end of the delay.
        const QDateTime now = clock().LocalNow();
        // The spots already at hand are checked first, so a duplicate found here costs no delay
        // and no new read.
        if (isDupeOfCurrentSpot(spot, base, now))
            return Next::Continue;

        // Set by finalDupeCheck for a duplicate. It is needed beside the return value because a
        // duplicate refuses this spot while the batch goes on, which Next::Continue alone can't
        // tell.
        bool refused = false;
        const Next final = finalDupeCheck(spot, base, now, refused);
        // The order of the conditions matters: isRepeat records a refusal of its own, so it may
        // run only when the final check has not already refused the spot; otherwise the spot would
        // get two decisions. When isRepeat is what holds, final is still Continue and the batch
        // goes on.
        if (final != Next::Continue || refused || isRepeat(*spot, base, now))
            return final;
        return send(spot, base, login, password, errString);
    }

    // The spots a batch that ended early leaves undecided are refused for the reason it ended.
    void RefuseRest(const QList<SpotPtr>& spots, const QString& rule) {
        // Dereferences each entry, so the list must hold no null spots; the filter in
        // PerformGatewayProcessing sees to that. These refusals go to the decisions only, not to
        // the gateway spot log.
        for (const SpotPtr& spot : spots)
            refuse(*spot, rule, QStringLiteral("not looked at"));
    }

private:
    void refuse(const Spot& spot, const QString& rule, const QString& detail) {
        c.decisions.Record(spot, Verdict::Refused, rule, detail);
    }

    void playDupeSound() {
        if (m_playOnDupe)
            play();
    }

    void play() {
        // The text PlaySoundFile hands back is dropped: the sound is an extra and has no influence
        // on a spot's decision.
        QString ignored;
        PlaySoundFile(m_sound, false, ignored, c.sound);
    }

    bool isDupeOfCurrentSpot(const SpotPtr& spot, const QString& base, const QDateTime& now) {
        // Without spots there is nothing to compare with, so the spot goes on to the final check,
        // which ends the batch if its own read comes back empty too.
        if (c.prvColCurrentSotawatchSpots.isEmpty()) {
            Log(QStringLiteral("No current Sotawatch spots"));
            return false;
        }
        for (const SpotPtr& current : c.prvColCurrentSotawatchSpots) {
            // Entries of RBN origin don't count here, neither as a duplicate nor as the old entry
            // that ends the walk.
            if (!current || IsRBN(current->Origin))
                continue;
            // The list runs from newest to oldest, so the first entry beyond the age ends the
            // search. With an age of 30, an entry 30 whole minutes away is still compared and one
            // 31 minutes away stops the loop. A list in another order could hide a duplicate
            // behind an old entry.
            if (std::abs(WholeMinuteDifference(current->LocalDateAndTime, now)) > m_dupeAge) {
                Log(QStringLiteral("Exit dupe check loop, no dupe found and remainder of existing spots are too old "
                                   "to be dupes."));
                return false;
            }
            if (current->stationBaseCallsign.compare(base, Qt::CaseInsensitive) != 0)
                continue;
            // An entry of the same station and band with a different key is passed over and the
            // walk goes on to older ones.
            if (current->SpotKey.compare(spot->SpotKey, Qt::CaseInsensitive) == 0) {
                spot->LogLinePreceeding = GatewayLogShortRule;
                spot->LogLineFollowing =
                    QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch.");
                // The window's own spot gets these lines as well, because the log entry shows both
                // spots, the refused one first.
                current->LogLinePreceeding = QStringLiteral("This is the duplicate spot:");
                current->LogLineFollowing = GatewayLogShortRule;
                SpotCollection entry;
                entry.Add(spot);
                entry.Add(current);
                WriteGatewaySpotLog(entry);
                playDupeSound();
                Log(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:") +
                    Delimited(current));
                refuse(*spot, Rule::DuplicateOnSotawatch,
                       QStringLiteral("the window's Sotawatch spots show ") + current->Station +
                           QStringLiteral(" on ") + current->FrequencyString + QStringLiteral(" at ") +
                           current->UTCTime + u'z');
                return true;
            }
            // The station's newer spots decide: once one on another band turns up, older ones no
            // longer count. With 14 MHz shown at 10:00 and 7 MHz at 10:10, a new 14 MHz spot at
            // 10:15 meets the 7 MHz entry first and is not a duplicate, even if its key equals
            // that of the 10:00 spot.
            if (current->BandInMhz != spot->BandInMhz) {
                Log(QStringLiteral("Spotted station has changed bands from ") + SingleToText(current->BandInMhz) +
                    QStringLiteral(" at ") + current->UTCTime + QStringLiteral("z to ") +
                    SingleToText(spot->BandInMhz) + QStringLiteral(" at ") + spot->UTCTime +
                    QStringLiteral("z, this isn't a dupe."));
                return false;
            }
        }
        return false;
    }

    // The check against what Sotawatch shows right now, after the optional delay. Ends the batch
    // when Sotawatch gave no spots at all, neither earlier nor now.
    Next finalDupeCheck(const SpotPtr& spot, const QString& base, const QDateTime& now, bool& refused) {
        const QString source = c.finalDupeCheck.SourceName();
        if (m_delay > 0) {
            Log(QStringLiteral("Begin delay of ") + QString::number(m_delay) +
                QStringLiteral(" seconds before final dupe check using ") + source);
            // The condition never holds, so the wait runs for its full length. The window may
            // begin to close meanwhile, which is why send looks at prvClosing before it posts.
            WaitUntil([] { return false; }, m_delay);
            Log(QStringLiteral("End delay before final dupe check using ") + source);
        }
        SpotCollection sotawatchNow;
        QString ignored;
        // Neither the returned number nor the error text is used; what counts is whether spots
        // arrived.
        c.finalDupeCheck.GetCurrentSotawatchSpots(m_dupeAge, sotawatchNow, ignored);
        if (sotawatchNow.isEmpty()) {
            Log(QStringLiteral("No spots received from Sotawatch via ") + source +
                QStringLiteral(", so can't do final dupe check."));
            // The window's spots were there and isDupeOfCurrentSpot found no duplicate in them, so
            // the spot may go on without the second check. It still has to pass isRepeat.
            if (!c.prvColCurrentSotawatchSpots.isEmpty())
                return Next::Continue;
            // With both lists empty nothing can show whether the spot is already on Sotawatch, so
            // it is refused rather than posted blindly, and the batch ends instead of going
            // through the delay and the read again for each remaining spot.
            LogRefusal(spot, QStringLiteral(" - - - The following spot not submitted because NO Sotawatch spots are "
                                            "available for dupe checking - - -"));
            Log(QStringLiteral("NO spots received from Sotawatch via ") + BothSourcesName(c.controls, source) +
                QStringLiteral(". This is a big problem. Gateway processing aborted."));
            refuse(*spot, Rule::AbortedNoSotawatchSpots,
                   QStringLiteral("neither the window nor ") + source + QStringLiteral(" holds any Sotawatch spot"));
            return Next::Abort;
        }
        // An equal key refuses the spot wherever the entry stands in the list; the age and band
        // tests of the loop below do not apply to it. Find gives a pointer to the stored SpotPtr,
        // which may itself be null, hence the test of *shown before its details are used.
        if (const SpotPtr* shown = sotawatchNow.Find(spot->SpotKey)) {
            refused = true;
            LogRefusal(spot, QStringLiteral(" - - - - The following spot not submitted because of a duplicate ") +
                                 source + QStringLiteral(" spot  - - - -"));
            playDupeSound();
            Log(QStringLiteral("Duplicate ") + source + QStringLiteral(" spot found."));
            refuse(*spot, Rule::DuplicateOnSotawatch, *shown ? ShownBy(source, **shown) : source);
            return Next::Continue;
        }
        // Catches what the key lookup misses: the same station on the same band at nearly the same
        // frequency. If no key matched and the station is shown on 14.285 and, earlier, on 14.062,
        // a new spot on 14.0625 passes the first entry and is refused at the second.
        for (const SpotPtr& shown : sotawatchNow) {
            if (!shown)
                continue;
            // Ending the loop here, rather than skipping the entry, relies on the newest spots
            // coming first.
            if (std::abs(WholeMinuteDifference(shown->LocalDateAndTime, now)) > m_dupeAge)
                break;
            if (shown->stationBaseCallsign.compare(base, Qt::CaseInsensitive) != 0)
                continue;
            // A newer spot on another band means the station has moved since, so its older spots
            // are no longer compared.
            if (shown->BandInMhz != spot->BandInMhz)
                break;
            if (WithinOneKHz(shown->FrequencyInMhz, spot->FrequencyInMhz)) {
                refused = true;
                LogRefusal(spot, QStringLiteral(" - - - - The following spot not submitted because the activator "
                                                "changed frequency by less than 1 kHz as per ") +
                                     source + QStringLiteral(" spots  - - - -"));
                playDupeSound();
                Log(QStringLiteral("Spot not submitted because the activator changed frequency by less than 1 kHz as "
                                   "per ") +
                    source + QStringLiteral(" spots."));
                refuse(*spot, Rule::WithinOneKHz, ShownBy(source, *shown));
                break;
            }
        }
        // Reached both with and without a match; the caller tells the two apart by refused.
        return Next::Continue;
    }

    static QString ShownBy(const QString& source, const Spot& shown) {
        return source + QStringLiteral(" shows ") + shown.Station + QStringLiteral(" on ") + shown.FrequencyString +
               QStringLiteral(" at ") + shown.UTCTime + u'z';
    }

    bool isRepeat(const Spot& spot, const QString& base, const QDateTime& now) {
        // In a dry run this also looks at the would-be posts, so a second spot of a station is
        // refused as it would be in a real run.
        const QDateTime sent = c.prvColGatewaySendTimes.LastSent(base, m_dryRun);
        if (!sent.isValid())
            return false;
        // The absolute value keeps the interval working when the clock was set back a little and
        // the last post seems to lie ahead of now.
        const qint64 seconds = std::abs(WholeSecondDifference(sent, now));
        // The limit is the minimum plus the delay. With a minimum of 60 and a delay of 30 seconds,
        // a post 89 seconds ago still holds the spot back and one 90 seconds ago no longer does.
        if (seconds >= keepSeconds())
            return false;
        Log(QStringLiteral("Spot not sent because the gateway sent a spot for the same station ") +
            QString::number(seconds) + QStringLiteral(" seconds ago (min sec for respot=") +
            QString::number(m_minimumSeconds) + QStringLiteral(")."));
        refuse(spot, Rule::Repeat,
               QStringLiteral("the last post of %1 was %2 seconds ago; the minimum is %3 seconds plus the delay of %4")
                   .arg(base)
                   .arg(seconds)
                   .arg(m_minimumSeconds)
                   .arg(m_delay));
        return true;
    }

    // How long a post of a station holds back the next one.
    qint64 keepSeconds() const { return qint64{m_delay} + m_minimumSeconds; }

    Next send(const SpotPtr& spot, const QString& base, const QString& login, const QString& password,
              QString& errString) {
        // Leaves before the submitter is touched, so a dry run neither waits for a transfer nor
        // posts. The would-be time is recorded so that the interval applies to the station's later
        // spots.
        if (m_dryRun) {
            Log(QStringLiteral("Dry run: the spot would be sent now; nothing is sent."));
            c.decisions.Record(*spot, Verdict::DryRun, Rule::AllChecksPassed, QStringLiteral("nothing was sent"));
            c.prvColGatewaySendTimes.Record(base, clock().LocalNow(), keepSeconds(), true);
            return Next::Continue;
        }
        if (c.submitter.TransferInProgress()) {
            Log(QStringLiteral("There is already a gateway send in progresss. Waiting..."));
            // Waits until the other transfer ends, at most prvRBNConnectionTimeout seconds. On a
            // timeout this spot is refused and the whole batch ends, because the spots after it
            // would need the same submitter.
            if (!WaitUntil([this] { return !c.submitter.TransferInProgress(); }, c.prvRBNConnectionTimeout)) {
                Log(QStringLiteral("Timed out waiting for gateway send in progress to complete"));
                refuse(*spot, Rule::AbortedSendInProgress,
                       QStringLiteral("waited %1 seconds").arg(c.prvRBNConnectionTimeout));
                return Next::TimedOut;
            }
            Log(QStringLiteral("The gateway send that was in progress has now completed."));
        }
        // The window may have closed during the delay or the wait: nothing is posted after that.
        if (c.prvClosing) {
            refuse(*spot, Rule::AbortedClosing, QStringLiteral("nothing was sent"));
            return Next::Closed;
        }
        Log(QStringLiteral("About to call SendRBNSpotToSotawatch& to send the spot."));
        // This call also overwrites the spot's Comment with the text made from the template.
        const int status = SendRBNSpotToSotawatch(c.submitter, login, password,
                                                  c.controls.txtSpotCommentTemplate.value().trimmed(), spot, errString);
        Log(QStringLiteral("SendRBNSpotToSotawatch& returned status ") + QString::number(status));
        // A status above 0 comes with its explanation in errString; the submitter is asked to
        // describe the others.
        const QString reason = status > 0 ? errString : c.submitter.DescribeStatus(status);
        const QString detail = QStringLiteral("status ") + QString::number(status) +
                               (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
        if (status == SubmissionAccepted) {
            Log(QStringLiteral("The spot was sent successfully!"));
            if (m_playOnSent)
                play();
        } else if (!reason.isEmpty()) {
            Log(reason);
        }
        // Without a clear answer the spot may well be on Sotawatch: posting it again could make a
        // duplicate, while holding back the next post only waits one minimum interval.
        const bool unknown = SubmissionOutcomeUnknown(status);
        if (unknown)
            Log(QStringLiteral("The outcome of the post is unknown; it counts as sent for the minimum interval."));
        c.decisions.Record(*spot,
                           status == SubmissionAccepted ? Verdict::Posted
                           : unknown                    ? Verdict::OutcomeUnknown
                                                        : Verdict::PostFailed,
                           Rule::AllChecksPassed, detail);
        // A post that clearly failed leaves no time behind, so the station's next spot can be
        // tried at once. The clock is read again here because the delay, the wait and the post
        // itself may have taken long since the start of Process.
        if (status == SubmissionAccepted || unknown)
            c.prvColGatewaySendTimes.Record(base, clock().LocalNow(), keepSeconds(), false);
        return Next::Continue;
    }

    GatewayContext& c;
    // In minutes, at least 1 after the clamping in PerformGatewayProcessing.
    const int m_dupeAge;
    // In seconds, never negative; 0 skips the wait before the final check.
    const int m_delay;
    // In seconds, at least 5. keepSeconds adds the delay to it.
    const int m_minimumSeconds;
    const QString m_sound;
    const bool m_playOnSent;
    const bool m_playOnDupe;
    const bool m_dryRun;
};

// The gateway relies on the RBN duplicate filter; switched off, it is switched on again and the
// batch is left alone. True when something had to be changed.
bool EnsureDuplicateFiltering(Controls& controls) {
    bool changed = false;
    if (!Ticked(controls.chkRBNFilterDuplicateSpots)) {
        controls.chkRBNFilterDuplicateSpots = 1;
        changed = true;
    }
    // Only the whole part counts: a period of 0.5 is taken as 0 and replaced by 10.
    if (WholePart(SafeVal(controls.txtDuplicateSpotFilteringPeriod.value())) < 1) {
        controls.txtDuplicateSpotFilteringPeriod = QStringLiteral("10");
        changed = true;
    }
    // Once both settings are in order the next call returns false, so it is the following pass
    // that gets processed.
    return changed;
}
} // namespace

int PerformGatewayProcessing(GatewayContext& context, const SpotCollection& colNewSpots, int dupeSpotMaxAgeInMinutes,
                             int delayBeforeFinalDupeCheckInSeconds, int minimumSecondsBetweenSpotsOfSameStation,
                             const QString& gatewaySound, bool playSoundSpotSentSuccessfully, bool playSoundSpotIsDupe,
                             QString& errString) {
    errString.clear();
    // Stays 0 when an exception ends the batch; the catch block then logs the failure and passes
    // errString on to be filled.
    int result = 0;
    try {
        const Controls& controls = context.controls;
        const QString login = controls.txtSotawatchLogin.value().trimmed();
        const QString password = controls.txtSotawatchPassword.value().trimmed();
        // Returns before any spot is considered, so these cases leave no decisions behind.
        if (!Ticked(controls.chkRBNSendAllSpotsToSotawatch) || !context.submitter.HasLogin(login, password) ||
            colNewSpots.isEmpty())
            return 0;

        // Null entries and spots other than alert-matched CQ spots from the RBN drop out here
        // without a decision, and the code below can rely on non-null spots.
        QList<SpotPtr> considered;
        for (const SpotPtr& spot : colNewSpots)
            if (spot && IsAlertMatchedRBNCQSpot(*spot))
                considered.append(spot);
        // Built before the filter settings are checked because RefuseRest is needed if that check
        // ends the batch.
        GatewayPass pass(context,
                         dupeSpotMaxAgeInMinutes < 1 ? DefaultDupeSpotMaxAgeInMinutes : dupeSpotMaxAgeInMinutes,
                         std::max(delayBeforeFinalDupeCheckInSeconds, 0),
                         std::max(minimumSecondsBetweenSpotsOfSameStation, LeastSecondsBetweenSpotsOfSameStation),
                         gatewaySound.trimmed(), playSoundSpotSentSuccessfully, playSoundSpotIsDupe,
                         Ticked(controls.chkGatewayDryRun));
        if (EnsureDuplicateFiltering(context.controls)) {
            pass.RefuseRest(considered, Rule::AbortedDuplicateFiltering);
            return 0;
        }
        for (qsizetype i = 0; i < considered.size(); ++i) {
            if (context.prvClosing) {
                // This spot has not been through Process yet, so it is included: mid(i) here, but
                // mid(i + 1) below, where Process has already recorded spot i. With five spots and
                // an abort at index 1, the rest is 2 to 4.
                pass.RefuseRest(considered.mid(i), Rule::AbortedClosing);
                return 0;
            }
            const GatewayPass::Next next = pass.Process(considered.at(i), login, password, errString);
            const QList<SpotPtr> rest = considered.mid(i + 1);
            switch (next) {
            case GatewayPass::Next::Continue:
                break;
            case GatewayPass::Next::Abort:
                pass.RefuseRest(rest, Rule::AbortedNoSotawatchSpots);
                // The same number as for a batch worked to its end, so the return value alone
                // doesn't show this abort; the decisions do.
                return -1;
            case GatewayPass::Next::TimedOut:
                pass.RefuseRest(rest, Rule::AbortedSendInProgress);
                return -200;
            case GatewayPass::Next::Closed:
                pass.RefuseRest(rest, Rule::AbortedClosing);
                return 0;
            }
        }
        result = -1;
    } catch (const std::exception& e) {
        LogFailure(QStringLiteral("PerformGatewayProcessing"),
                   Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())}, &errString);
    }
    return result;
}

} // namespace tarnlight
