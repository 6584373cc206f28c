// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spots/Spot.h"

#include <QString>
#include <functional>

namespace tarnlight {

// Outcomes of posting a spot to Sotawatch.
enum SubmissionStatus {
    SubmissionAccepted = -1,
    SubmissionNoConnection = -100,
    SubmissionTimedOut = -200,
    SubmissionFailed = -300,
    SubmissionUnrecognizedResponse = -400,
    SubmissionInvalidSpot = -500,
    SubmissionBadLogin = -600,
    SubmissionInvalidAssociation = -601,
    SubmissionInvalidFrequency = -602,
    // Through the SOTA API: no sign-in to post with, or the client or the account may not post.
    SubmissionNotSignedIn = -603,
    SubmissionNotPermitted = -604,
    SubmissionTransferError = -1000,
    SubmissionReadError = -1100,
};

// Whether, after this status, the post may have reached Sotawatch although it did not say so: no
// answer in time, an answer page that neither confirms nor refuses, a transfer that broke off or
// an answer that could not be read, a failure that stopped the post midway. Only an answer that
// refuses the spot, a failed connection and a spot that was never sent are known not to be posted.
bool SubmissionOutcomeUnknown(int status);

// One way of posting a spot to Sotawatch under the user's login. Gateway processing and the
// login test work through it, so another way of posting needs no change to the duplicate rules.
class SpotSubmitter {
public:
    virtual ~SpotSubmitter() = default;

    // Posts the spot, waits a bounded time for the answer and records the attempt in the gateway
    // logs. Returns a SubmissionStatus, 0 when no spot was given, or the number of a failure that
    // stopped it; errString receives the failure text where there is one.
    virtual int SendSpotToSotawatch(const QString& sotawatchCallsign, const QString& sotawatchPassword,
                                    const SpotPtr& objSpot, QString& errString) = 0;

    // True while a post is under way.
    virtual bool TransferInProgress() const = 0;

    // Whether the user gave what this way of posting needs from the login boxes.
    virtual bool HasLogin(const QString& sotawatchCallsign, const QString& sotawatchPassword) const = 0;

    // A readable sentence for a status the last post ended with.
    virtual QString DescribeStatus(int status) const = 0;
};

// The values of a spot as a post gives them, before any encoding.
struct SpotPostValues {
    QString station;
    QString association; // the summit reference split at its "/"
    QString summit;
    QString frequency;   // in MHz, in its shortest form
    QString mode;        // as the Sotawatch forms name it
    QString comment;
};

// The post values of a spot; false when it lacks a station, a summit reference of two parts, a
// frequency or a mode.
bool ReadSpotPostValues(const Spot& spot, SpotPostValues& values);

// Appends one entry to "GatewayServerResponseLog.txt": the time, the request as it may be logged
// (no secret in it) and the answer, its control characters taken out (line breaks kept). A failing write is told in the
// event log.
void WriteServerResponseLog(const QString& request, const QString& answer);

// Runs one post: post returns its status and fills errString and the outcome line; an unexpected
// failure becomes the outcome instead. The spot then goes to the gateway spot log with its outcome,
// unless it was no spot to post (SubmissionInvalidSpot). Returns the status.
int RunLoggedSubmission(const SpotPtr& objSpot, QString& errString, const std::function<int(QString& outcome)>& post);

// The two rules that separate entries of the gateway spot log: " -" 26 times and 41 times.
inline const QString GatewayLogShortRule = QStringLiteral(" -").repeated(26);
inline const QString GatewayLogLongRule = QStringLiteral(" -").repeated(41);

// Appends one entry to the gateway spot log "GatewaySpotLog.txt" in the application folder: the
// spots in the text format, each between its own explanation lines. Write failures are ignored.
void WriteGatewaySpotLog(const SpotCollection& entry);

// Whether the spot is one the gateway posts: an RBN spot of a station calling CQ, matched to an alert.
bool IsAlertMatchedRBNCQSpot(const Spot& spot);

// Checks that the spot is an alert-matched RBN CQ spot (else logs why and returns
// SubmissionInvalidSpot), writes its comment from the template ("MMM" the mode, "XXX" the speed,
// "YYY" the S/N, "ZZZ" the skimmer, at most 60 characters) and posts it through the submitter.
int SendRBNSpotToSotawatch(SpotSubmitter& submitter, const QString& sotawatchCallsign, const QString& sotawatchPassword,
                           const QString& commentTemplate, const SpotPtr& objSpot, QString& errString);

// The readable sentence of a status; the transfer details complete the two protocol failures.
QString SubmissionStatusText(int status, int responseCode, const QString& responseInfo, int errorNumber,
                             const QString& errorText);

} // namespace tarnlight
