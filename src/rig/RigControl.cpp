// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigControl.h"

namespace tarnlight {

namespace {
// Keeps the status text the rig controls share and formats the frequencies and answers shown in
// it. A failure starts a deadline; until that runs out, setReading stores the radio's frequency
// and mode but leaves the text alone, while setDisconnected and setFailure replace it at once.
constexpr int ShownAnswerLength = 40;
constexpr int FailureShownMs = 10000;
} // namespace

void RigControl::setReading(qint64 frequencyHz, const QString& mode) {
    m_connected = true;
    m_frequencyHz = frequencyHz;
    m_mode = mode;
    if (m_failureShown.hasExpired())
        setStatus(RigReadingText(frequencyHz, mode));
}

void RigControl::setDisconnected(const QString& text) {
    m_connected = false;
    setStatus(text);
}

void RigControl::setFailure(const QString& text) {
    m_failureShown.setRemainingTime(FailureShownMs);
    setStatus(text);
}

void RigControl::clearFailure() {
    // A default-constructed QDeadlineTimer has already expired.
    m_failureShown = QDeadlineTimer();
}

void RigControl::setStatus(const QString& text) {
    // Repeated polls of an unchanged radio raise no signal.
    if (m_status == text)
        return;
    m_status = text;
    emit statusChanged(text);
}

QString MHzText(qint64 frequencyHz) {
    // The remainder is padded to six digits: 14062000 gives 14 and 62000, shown as "14.062000".
    return QStringLiteral("%1.%2").arg(frequencyHz / 1000000).arg(qlonglong(frequencyHz % 1000000), 6, 10, QChar(u'0'));
}

QString RigReadingText(qint64 frequencyHz, const QString& mode) {
    return QStringLiteral("Rig: ") + MHzText(frequencyHz) + QStringLiteral(" MHz") +
           (mode.isEmpty() ? QString() : QStringLiteral(" ") + mode);
}

QString ShownAnswer(const QString& answer) {
    QString shown = answer.left(ShownAnswerLength);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    return shown.trimmed();
}

} // namespace tarnlight
