// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SpotSubmitter.h"

#include "spots/SpotFilter.h"
#include "spots/SpotLog.h"
#include "util/AppFolder.h"
#include "util/EventLog.h"

#include <exception>

namespace tarnlight {

namespace {
constexpr int CommentLength = 60;

QString FlagText(bool flag) {
    return flag ? QStringLiteral("-1") : QStringLiteral("0");
}

// A measured value in its shortest form, "?" when the skimmer gave none.
QString MeasuredText(float value) {
    return value > 0 ? SingleToText(value) : QStringLiteral("?");
}
} // namespace

void WriteGatewaySpotLog(const SpotCollection& entry) {
    WriteSpotsToFile(entry, AppFilePath(QStringLiteral("GatewaySpotLog.txt")), LogFormatText);
}

bool IsAlertMatchedRBNCQSpot(const Spot& spot) {
    return spot.SpotTypeString.trimmed().toUpper() == u"CQ" && spot.IsRBNSpot && spot.IsMatchedToAlert;
}

int SendRBNSpotToSotawatch(SpotSubmitter& submitter, const QString& sotawatchCallsign, const QString& sotawatchPassword,
                           const QString& commentTemplate, const SpotPtr& objSpot, QString& errString) {
    if (!objSpot)
        return 0;
    try {
        if (!IsAlertMatchedRBNCQSpot(*objSpot)) {
            WriteToEventLog(QString(),
                            QStringLiteral("SendRBNSpotToSotawatch - Input data validation failed: isRBN%=") +
                                FlagText(objSpot->IsRBNSpot) + QStringLiteral(", isMatched%=") +
                                FlagText(objSpot->IsMatchedToAlert) + QStringLiteral(", theSpotTypeString$=") +
                                objSpot->SpotTypeString.trimmed().toUpper());
            return SubmissionInvalidSpot;
        }
        QString comment = commentTemplate;
        comment.replace(QStringLiteral("XXX"), MeasuredText(objSpot->Speed));
        comment.replace(QStringLiteral("YYY"), MeasuredText(objSpot->SignalToNoiseRatio));
        comment.replace(QStringLiteral("ZZZ"), objSpot->Spotter.trimmed());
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
