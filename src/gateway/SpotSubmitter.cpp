// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SpotSubmitter.h"

#include "spots/SpotLog.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <QFile>
#include <cmath>
#include <exception>

namespace tarnlight {

namespace {
// Prepares a spot for posting, runs the post with logging around it and turns the resulting status
// into text or into a judgement on whether the post may have arrived. SendRBNSpotToSotawatch
// checks the spot, writes its comment and hands it to the submitter; ReadSpotPostValues extracts
// the fields to post, and RunLoggedSubmission wraps the transfer itself. A status number links the
// steps, and exceptions caught on the way are turned into one as well.
constexpr int CommentLength = 60;

QString FlagText(bool flag) {
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

// A measured value in its shortest form, "?" when the skimmer gave none.
QString MeasuredText(float value) {
    // The comparison is false for NaN as well as for 0 and negative values, so they all become
    // "?".
    return value > 0 ? SingleToText(value) : QStringLiteral("?");
}
} // namespace

// Fills values only when the whole spot is usable; on false they are left as they were. The summit
// must have exactly one slash with text on both sides: "G/LD-001" splits into "G" and "LD-001",
// while "G" or "G/LD/001" is refused. A frequency of 0, infinity or NaN and an empty mode are
// refused too.
bool ReadSpotPostValues(const Spot& spot, SpotPostValues& values) {
    if (spot.Station.trimmed().isEmpty())
        return false;
    const QStringList parts = spot.SummitDesignator.trimmed().split(u'/');
    if (parts.size() != 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
        return false;
    if (spot.FrequencyInMhz == 0 || !std::isfinite(spot.FrequencyInMhz) || spot.ModeString.isEmpty())
        return false;
    values = SpotPostValues{spot.Station.trimmed(),
                            parts.at(0).trimmed(),
                            parts.at(1).trimmed(),
                            SingleToText(spot.FrequencyInMhz),
                            GetSpotliteModeName(spot.ModeString),
                            spot.Comment.trimmed()};
    return true;
}

void WriteServerResponseLog(const QString& request, const QString& answer) {
    const QString path = AppFilePath(QStringLiteral("GatewayServerResponseLog.txt"));
    QString entry;
    // The separator goes before an entry rather than after it, so a new file doesn't begin with
    // one.
    if (QFile::exists(path))
        entry = QStringLiteral("\r\n") + QString(44, u'=') + QStringLiteral("\r\n");
    entry += FormatGeneralDate(clock().LocalNow()) + QStringLiteral("\r\n") + request + QStringLiteral("\r\n") +
             StripControlCharacters(answer, true);
    AppendToLogFile(QStringLiteral("LogServerResponse"), path, entry.toUtf8());
}

// Calls post once and writes the spot to the gateway log with the outcome text that post filled
// in. An exception doesn't leave this function: it becomes the failure's number as status, and its
// text becomes the outcome, so such a post is logged like the others.
int RunLoggedSubmission(const SpotPtr& objSpot, QString& errString, const std::function<int(QString& outcome)>& post) {
    QString outcome;
    int status = 0;
    try {
        status = post(outcome);
        // A spot that failed validation returns before the log lines are set, so it gets no entry
        // in the gateway log.
        if (status == SubmissionInvalidSpot)
            return status;
    } catch (const std::exception& e) {
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        LogFailure(QStringLiteral("SendSpotToSotawatch"), failure, &errString);
        status = failure.number;
        outcome = QStringLiteral("SendSpotToSotawatchHandler: errNumber=") + QString::number(failure.number) +
                  QStringLiteral(" errString$=") + errString;
    }
    objSpot->LogLinePreceeding = GatewayLogShortRule;
    objSpot->LogLineFollowing = outcome;
    SpotCollection entry;
    entry.Add(objSpot);
    WriteGatewaySpotLog(entry);
    return status;
}

void WriteGatewaySpotLog(const SpotCollection& entry) {
    WriteSpotsToFile(entry, AppFilePath(QStringLiteral("GatewaySpotLog.txt")), LogFormatText);
}

// True when the request may have reached Sotawatch although no clear answer came back. The gateway
// then counts the spot as sent for its interval. Statuses above 0 fall under this too, since an
// exception can strike after the request has gone out.
bool SubmissionOutcomeUnknown(int status) {
    switch (status) {
    case SubmissionTimedOut:
    case SubmissionUnrecognizedResponse:
    case SubmissionTransferError:
    case SubmissionReadError:
        return true;
    default:
        return status > 0;
    }
}

bool IsAlertMatchedRBNCQSpot(const Spot& spot) {
    return spot.SpotTypeString.trimmed().toUpper() == u"CQ" && IsRBN(spot.Origin) && spot.IsMatchedToAlert;
}

int SendRBNSpotToSotawatch(SpotSubmitter& submitter, const QString& sotawatchCallsign, const QString& sotawatchPassword,
                           const QString& commentTemplate, const SpotPtr& objSpot, QString& errString) {
    if (!objSpot)
        return 0;
    try {
        // Checked here again although the gateway filters its batch by the same test, so that
        // other callers can't post an unmatched spot either.
        if (!IsAlertMatchedRBNCQSpot(*objSpot)) {
            WriteToEventLog(QString(),
                            QStringLiteral("SendRBNSpotToSotawatch - Input data validation failed: isRBN%=") +
                                FlagText(IsRBN(objSpot->Origin)) + QStringLiteral(", isMatched%=") +
                                FlagText(objSpot->IsMatchedToAlert) + QStringLiteral(", theSpotTypeString$=") +
                                objSpot->SpotTypeString.trimmed().toUpper());
            return SubmissionInvalidSpot;
        }
        QString comment = commentTemplate;
        // The placeholders are filled one after the other, the spotter last, so a spotter's call
        // that happens to contain XXX or YYY stays whole. "XXX wpm YYY dB" with speed 22 and no
        // signal value becomes "22 wpm ? dB".
        comment.replace(QStringLiteral("XXX"), MeasuredText(objSpot->Speed));
        comment.replace(QStringLiteral("YYY"), MeasuredText(objSpot->SignalToNoiseRatio));
        comment.replace(QStringLiteral("ZZZ"), objSpot->Spotter.trimmed());
        // Cut after the replacements, so the limit of 60 applies to the finished text. It replaces
        // the spot's earlier comment, and ReadSpotPostValues takes the comment from this field.
        objSpot->Comment = comment.left(CommentLength);
        return submitter.SendSpotToSotawatch(sotawatchCallsign, sotawatchPassword, objSpot, errString);
    } catch (const std::exception& e) {
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        LogFailure(QStringLiteral("SendRBNSpotToSotawatch"), failure, &errString);
        return failure.number;
    }
}

QString SubmissionStatusText(int status, int responseCode, const QString& responseInfo, int errorNumber,
                             const QString& errorText) {
    // The response details are used only for a transfer error and the error details only for a
    // read error. SubmissionAccepted has no case, so success gives an empty text, as does a number
    // not listed here.
    switch (status) {
    case SubmissionNoConnection:
        return QStringLiteral("Submission failed, internet connection error.");
    case SubmissionTimedOut:
        return QStringLiteral("Submission timed out.");
    case SubmissionFailed:
        return QStringLiteral("Submission failed.");
    case SubmissionBadLogin:
        return QStringLiteral("Submission failed, bad Sotawatch login info.");
    case SubmissionInvalidAssociation:
        return QStringLiteral("Submission failed, invalid association.");
    case SubmissionInvalidFrequency:
        return QStringLiteral("Submission failed, invalid frequency.");
    case SubmissionNotSignedIn:
        return QStringLiteral("Submission failed, not signed in to SOTA.");
    case SubmissionNotPermitted:
        return QStringLiteral("Submission refused, the SOTA client id or account may not post spots.");
    case SubmissionUnrecognizedResponse:
        return QStringLiteral("Submission status unknown, unrecognized response.");
    case SubmissionInvalidSpot:
        return QStringLiteral("Submission failed, local data validation error.");
    case SubmissionTransferError:
        return QStringLiteral("Submission failed, protocol error. ResponseCode=") + QString::number(responseCode) +
               QStringLiteral(" ResponseInfo=") + responseInfo;
    case SubmissionReadError:
        return QStringLiteral("Submission failed, protocol error, unexpected. ErrNumber=") +
               QString::number(errorNumber) + QStringLiteral(" ErrString=") + errorText;
    default:
        return QString();
    }
}

} // namespace tarnlight
