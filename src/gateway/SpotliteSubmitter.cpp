// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SpotliteSubmitter.h"

#include "settings/HiddenSettings.h"
#include "spots/SpotFilter.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"
#include "util/Wait.h"

#include <QFile>
#include <cmath>
#include <exception>

namespace tarnlight {

namespace {
constexpr int ChunkCharacters = 1024;

const QString ServerResponseLogName = QStringLiteral("GatewayServerResponseLog.txt");
const QString PasswordField = QStringLiteral("password=");
const QString PasswordMask = QStringLiteral("********");
const QString TimeoutText = QStringLiteral("Spot sumission failed, timeout.");

// The values of the form as they are before encoding; the answer page echoes four of them.
struct SpotliteForm {
    QString station;
    QString association;
    QString summit;
    QString frequency;
    QString mode;
    QString comment;
};

bool ReadForm(const QString& login, const QString& password, const Spot& spot, SpotliteForm& form) {
    if (login.trimmed().isEmpty() || password.trimmed().isEmpty() || spot.Station.trimmed().isEmpty())
        return false;
    const QStringList parts = spot.SummitDesignator.trimmed().split(u'/');
    if (parts.size() != 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
        return false;
    if (spot.FrequencyInMhz == 0 || !std::isfinite(spot.FrequencyInMhz) || spot.ModeString.isEmpty())
        return false;
    form = SpotliteForm{spot.Station.trimmed(),
                        parts.at(0).trimmed(),
                        parts.at(1).trimmed(),
                        SingleToText(spot.FrequencyInMhz),
                        GetSpotliteModeName(spot.ModeString),
                        spot.Comment.trimmed()};
    return true;
}

QString FormBody(const QString& login, const QString& password, const SpotliteForm& form) {
    return QStringLiteral("actCallsign=") + URLEncode(form.station) + QStringLiteral("&assoc=") +
           URLEncode(form.association) + QStringLiteral("&summit=") + URLEncode(form.summit) +
           QStringLiteral("&freq=") + URLEncode(form.frequency) + QStringLiteral("&mode=") + URLEncode(form.mode) +
           QStringLiteral("&callsign=") + URLEncode(login) + u'&' + PasswordField + URLEncode(password) +
           QStringLiteral("&submit=SPOT!&comments=") + URLEncode(form.comment);
}

// The answer page as it may be logged. A page that fills the form in again would show the
// password; every form of it that could appear there is masked.
QString MaskPassword(QString page, const QString& password) {
    const QString escaped = password.toHtmlEscaped();
    QStringList forms{password, URLEncode(password), escaped};
    // Pages differ in how they escape an apostrophe.
    for (const QString& apostrophe :
         {QStringLiteral("&#39;"), QStringLiteral("&#039;"), QStringLiteral("&#x27;"), QStringLiteral("&apos;")})
        forms.append(QString(escaped).replace(u'\'', apostrophe));
    for (const QString& shown : forms)
        if (!shown.isEmpty())
            page.replace(shown, PasswordMask);
    return page;
}

// The form body as it may be logged: the password's value replaced by asterisks.
QString MaskPasswordField(const QString& body) {
    QStringList fields = body.split(u'&');
    for (QString& field : fields)
        if (field.startsWith(PasswordField))
            field = PasswordField + PasswordMask;
    return fields.join(u'&');
}

void LogServerResponse(const QString& requestBody, const QString& responseText, const QString& password) {
    const QString path = AppFilePath(ServerResponseLogName);
    QString entry;
    if (QFile::exists(path))
        entry = QStringLiteral("\r\n") + QString(44, u'=') + QStringLiteral("\r\n");
    entry += FormatGeneralDate(clock().LocalNow()) + QStringLiteral("\r\n") + MaskPasswordField(requestBody) +
             QStringLiteral("\r\n") + StripControlCharacters(MaskPassword(responseText, password), true);
    AppendToLogFile(QStringLiteral("LogServerResponse"), path, entry.toUtf8());
}

// The status of a complete answer page, with the outcome text for the gateway spot log.
int ClassifyAnswer(const QString& page, const SpotliteForm& form, QString& errString, QString& outcome) {
    if (!page.contains(QStringLiteral("submission failed"))) {
        const bool echoed = page.contains(form.station) && page.contains(form.frequency) && page.contains(form.mode) &&
                            page.contains(form.comment);
        outcome = echoed ? QStringLiteral("Spot submission succeeded.")
                         : QStringLiteral("Spot submission finished but not all expected data in server response");
        return echoed ? SubmissionAccepted : SubmissionUnrecognizedResponse;
    }
    int status = SubmissionFailed;
    errString = QStringLiteral("Spot sumission failed");
    if (page.contains(QStringLiteral("password you gave was incorrect"))) {
        status = SubmissionBadLogin;
        errString = QStringLiteral("Spot sumission failed, bad login info");
    } else if (page.contains(QStringLiteral("association you gave was not valid"))) {
        status = SubmissionInvalidAssociation;
        errString = QStringLiteral("Spot sumission failed, association not valid");
    } else if (page.contains(QStringLiteral("frequency you gave is not valid"))) {
        status = SubmissionInvalidFrequency;
        errString = QStringLiteral("Spot sumission failed, frequency not valid");
    }
    outcome = errString;
    return status;
}
} // namespace

SpotliteSubmitter::SpotliteSubmitter(const HiddenSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings) {
    connect(&m_ctlInternet, &TransferControl::StateChanged, this, &SpotliteSubmitter::ctlInternet_StateChanged);
}

int SpotliteSubmitter::SendSpotToSotawatch(const QString& sotawatchCallsign, const QString& sotawatchPassword,
                                           const SpotPtr& objSpot, QString& errString) {
    errString.clear();
    if (!objSpot)
        return 0;
    // Started from inside the wait of another post (the login test clicked meanwhile), this post
    // would take over that one's transfer, and the other would read this one's answer as its own.
    if (TransferInProgress()) {
        errString = QStringLiteral("Spot sumission failed, another submission is still in progress.");
        return SubmissionTimedOut;
    }
    m_transfer = SpotliteTransferState{};

    QString outcome;
    int status = 0;
    try {
        status = post(sotawatchCallsign, sotawatchPassword, *objSpot, errString, outcome);
        if (status == SubmissionInvalidSpot)
            return status;
    } catch (const std::exception& e) {
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        LogFailure(QStringLiteral("SendSpotToSotawatch"), failure, &errString);
        status = failure.number;
        outcome = QStringLiteral("SendSpotToSotawatchHandler: errNumber=") + QString::number(failure.number) +
                  QStringLiteral(" errString$=") + errString;
    }
    m_transfer.prvTransferInProgress = false;

    objSpot->LogLinePreceeding = GatewayLogShortRule;
    objSpot->LogLineFollowing = outcome;
    SpotCollection entry;
    entry.Add(objSpot);
    WriteGatewaySpotLog(entry);
    return status;
}

int SpotliteSubmitter::post(const QString& sotawatchCallsign, const QString& sotawatchPassword, Spot& spot,
                            QString& errString, QString& outcome) {
    SpotliteForm form;
    if (!ReadForm(sotawatchCallsign, sotawatchPassword, spot, form))
        return SubmissionInvalidSpot;
    m_transfer.prvTransferRequestData = FormBody(sotawatchCallsign, sotawatchPassword, form);
    const QString configured = m_settings.prvURLSpotliteSubmit.trimmed();
    const QString url = configured.isEmpty() ? DefaultURLSpotliteSubmit : configured;

    m_transfer.prvTransferInProgress = true;
    m_ctlInternet.Execute(url, QStringLiteral("POST"), m_transfer.prvTransferRequestData.toUtf8(),
                          {QStringLiteral("Content-Type: application/x-www-form-urlencoded")},
                          m_settings.prvMaxGatewayAnswerBytes);
    const bool answered =
        WaitUntil([this] { return !m_transfer.prvTransferInProgress; }, m_settings.prvRBNConnectionTimeout);
    if (!answered) {
        errString = TimeoutText;
        outcome = errString;
        m_transfer.prvTransferStatus = SubmissionTimedOut;
        return SubmissionTimedOut;
    }
    // The transfer ended: it failed, its answer could not be read, or the answer page is complete.
    if (m_transfer.prvTransferStatus == -1000) {
        outcome = DescribeStatus(SubmissionTransferError);
        return SubmissionTransferError;
    }
    if (m_transfer.prvTransferStatus == -400) {
        outcome = DescribeStatus(SubmissionReadError);
        return SubmissionReadError;
    }
    LogServerResponse(m_transfer.prvTransferRequestData, m_transfer.prvTransferResponseText, sotawatchPassword);
    return ClassifyAnswer(m_transfer.prvTransferResponseText, form, errString, outcome);
}

QString SpotliteSubmitter::DescribeStatus(int status) const {
    return SubmissionStatusText(status, m_transfer.prvTransferResponseCode, m_transfer.prvTransferResponseInfo,
                                m_transfer.prvTransferErrorNumber, m_transfer.prvTransferErrorText);
}

void SpotliteSubmitter::ctlInternet_StateChanged(int state) {
    try {
        m_transfer.prvTransferLastState = static_cast<qint16>(state);
        if (state == TransferControl::icResponseCompleted) {
            // The page is complete in memory: taking it piece by piece lets nothing else run in
            // between, so a post started meanwhile can never mix its answer into this one.
            m_transfer.prvTransferResponseText.clear();
            for (QString piece = m_ctlInternet.GetChunk(ChunkCharacters); !piece.isEmpty();
                 piece = m_ctlInternet.GetChunk(ChunkCharacters))
                m_transfer.prvTransferResponseText += piece;
        } else if (state != TransferControl::icError) {
            return;
        }
        m_transfer.prvTransferResponseCode = m_ctlInternet.ResponseCode();
        m_transfer.prvTransferResponseInfo = m_ctlInternet.ResponseInfo();
        m_transfer.prvTransferStatus = state == TransferControl::icResponseCompleted ? -1 : -1000;
        m_transfer.prvTransferInProgress = false;
    } catch (const std::exception& e) {
        m_transfer.prvTransferStatus = -400;
        m_transfer.prvTransferErrorNumber = UnexpectedFailureNumber;
        m_transfer.prvTransferErrorText = QString::fromLocal8Bit(e.what());
    }
}

} // namespace tarnlight
