// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

namespace tarnlight {

// What a tune asks of the radio: a frequency, and a mode in the rig program's own name for it
// (empty: the mode stays as it is).
struct RigTuning {
    qint64 frequencyHz = 0;
    QString mode;
    bool operator==(const RigTuning&) const = default;
};

// How long a rig control waits for an answer, how often it reads the radio, and how soon it tries
// again after losing the connection.
struct RigTiming {
    int answerMs = 3000;
    int pollMs = 3000;
    int retryMs = 5000;
};

// The radio behind a rig control program on the network. It keeps its own connection, tries again
// while the program is away and never makes its caller wait: Tune returns at once, and what came
// of it shows in the status.
class RigControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Sets the radio's frequency, then its mode when the tuning names one.
    virtual void Tune(const RigTuning& tuning) = 0;

    bool IsConnected() const { return m_connected; }
    // The frequency and mode last read from the radio (0 and empty before the first reading).
    qint64 FrequencyHz() const { return m_frequencyHz; }
    const QString& Mode() const { return m_mode; }
    // What the rig's status label shows: the radio's frequency and mode while connected, "No
    // connection to the rig" while not, or why the last command failed.
    const QString& StatusText() const { return m_status; }

signals:
    void statusChanged(const QString& text);

protected:
    // The frequency and mode the radio reported.
    void setReading(qint64 frequencyHz, const QString& mode);
    // Not connected; the status says so, or why it ended.
    void setDisconnected(const QString& text = NoConnectionText());
    // A failure, shown for a while before readings replace it; a tune replaces it at once.
    void setFailure(const QString& text);
    void clearFailure();
    bool failureShown() const { return !m_failureShown.hasExpired(); }

private:
    void setStatus(const QString& text);

    bool m_connected = false;
    qint64 m_frequencyHz = 0;
    QString m_mode;
    QString m_status = NoConnectionText();
    QDeadlineTimer m_failureShown;

public:
    static QString NoConnectionText() { return QStringLiteral("No connection to the rig"); }
};

// The highest frequency a radio is tuned to or read at: 1 THz.
inline constexpr qint64 MaximumTuningHz = 1'000'000'000'000;

// A frequency in MHz to the Hz: "14.062000".
QString MHzText(qint64 frequencyHz);

// "Rig: 14.062000 MHz CW": the radio's frequency, and its mode when known.
QString RigReadingText(qint64 frequencyHz, const QString& mode);

// An answer from the rig made fit for the status line: control characters as blanks, at most 40
// characters.
QString ShownAnswer(const QString& answer);

} // namespace tarnlight
