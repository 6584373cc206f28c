// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SpotliteSubmitter.h"

#include "settings/HiddenSettings.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"
#include "util/Wait.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <exception>

namespace tarnlight {

namespace {
constexpr int ChunkCharacters = 1024;

const QString PasswordField = QStringLiteral("password=");
const QString PasswordMask = QStringLiteral("********");
const QString TimeoutText = QStringLiteral("Spot sumission failed, timeout.");

// The values of the form as they are before encoding; the answer page echoes four of them.
using SpotliteForm = SpotPostValues;

bool ReadForm(const QString& login, const QString& password, const Spot& spot, SpotliteForm& form) {
    return !login.trimmed().isEmpty() && !password.trimmed().isEmpty() && ReadSpotPostValues(spot, form);
}

QString FormBody(const QString& login, const QString& password, const SpotliteForm& form) {
    return QStringLiteral("actCallsign=") + URLEncode(form.station) + QStringLiteral("&assoc=") +
           URLEncode(form.association) + QStringLiteral("&summit=") + URLEncode(form.summit) +
           QStringLiteral("&freq=") + URLEncode(form.frequency) + QStringLiteral("&mode=") + URLEncode(form.mode) +
           QStringLiteral("&callsign=") + URLEncode(login) + u'&' + PasswordField + URLEncode(password) +
           QStringLiteral("&submit=SPOT!&comments=") + URLEncode(form.comment);
}

// Hexadecimal digits as a pattern that takes their letters in either case.
QString HexPattern(const QString& hexDigits) {
    QString pattern;
    for (const QChar digit : hexDigits)
        pattern += digit.isLetter() ? u'[' + digit + digit.toUpper() + u']' : QString(digit);
    return pattern;
}

// Every way a page may write one character: as it is, as a named or a numeric character reference
// (decimal or hex, any number of leading zeros, the semicolon left out as browsers allow), or
// percent-encoded as the form sent it.
QString CharacterPattern(char32_t code) {
    const QString character = QString::fromUcs4(&code, 1);
    QStringList forms{QRegularExpression::escape(character), QStringLiteral("&#0*%1;?").arg(uint(code)),
                      QStringLiteral("&#[xX]0*%1;?").arg(HexPattern(QString::number(uint(code), 16)))};
    static const QHash<char32_t, QString> named{{U'&', QStringLiteral("amp")},
                                                {U'<', QStringLiteral("lt")},
                                                {U'>', QStringLiteral("gt")},
                                                {U'"', QStringLiteral("quot")},
                                                {U'\'', QStringLiteral("apos")}};
    if (const auto name = named.constFind(code); name != named.cend())
        forms.append(QStringLiteral("&(?i:%1);").arg(*name));
    QString encoded;
    for (const char byte : character.toUtf8())
        encoded +=
            u'%' + HexPattern(QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')));
    forms.append(encoded);
    if (code == U' ')
        forms.append(QStringLiteral("\\+"));
    return QStringLiteral("(?:") + forms.join(u'|') + u')';
}

// The answer page as it may be logged. A page that fills the form in again would show the
// password; it is masked however the page writes each of its characters, in any mix.
QString MaskPassword(QString page, const QString& password) {
    if (password.isEmpty())
        return page;
    QString pattern;
    for (const char32_t code : password.toUcs4())
        pattern += CharacterPattern(code);
    return page.replace(QRegularExpression(pattern), PasswordMask);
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
    WriteServerResponseLog(MaskPasswordField(requestBody), MaskPassword(responseText, password));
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
    const int status = RunLoggedSubmission(objSpot, errString, [&](QString& outcome) {
        return post(sotawatchCallsign, sotawatchPassword, *objSpot, errString, outcome);
    });
    m_transfer.prvTransferInProgress = false;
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
