// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tarnlight {

// A developer's instrument: how late the event loop of the thread it lives in serves a repeating
// timer of one frame (16 ms). Each tick's lateness is appended to a file, one line per tick,
// "<milliseconds since the start> <lateness in microseconds>", handed to the file writer about once
// a second and when the probe ends. A tick that comes 300 ms after the one before shows a stall of 284 ms.
// The file's first line, "# started at <milliseconds> ms", gives the start on the monotonic
// clock, so that a tick can be laid beside what other tools saw of the thread at that moment.
class StallProbe : public QObject {
public:
    static constexpr int TickMilliseconds = 16;
    // The variable that names the file; the probe runs only when it is set.
    static constexpr char EnvironmentVariable[] = "TARNLIGHT_STALL_LOG";

    explicit StallProbe(const QString& filePath, QObject* parent = nullptr);
    ~StallProbe() override;

private:
    void tick();
    void flush();

    QString m_filePath;
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    qint64 m_lastTickNs = 0;
    qint64 m_lastFlushNs = 0;
    QByteArray m_pending;
};

} // namespace tarnlight
