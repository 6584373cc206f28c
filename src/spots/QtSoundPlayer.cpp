// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/QtSoundPlayer.h"

#include "util/Wait.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QUrl>
#include <QtEndian>

namespace tarnlight {

namespace {

// Loading a WAV file is asynchronous; it takes far less than this.
constexpr int LoadTimeoutSeconds = 5;
// Added to a sound's length when waiting for it to finish.
constexpr qint64 FinishMarginSeconds = 2;
// The longest wait for a sound to finish: an alert sound lasts seconds, and a damaged header never
// holds the program longer than this.
constexpr qint64 MaxFinishWaitSeconds = 600;

} // namespace

bool QtSoundPlayer::Play(const QString& path, bool waitUntilDone, int& result) {
    result = 0;
    m_effect.stop();
    // Without an audio output nothing can be heard: report that playback did not start.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return false;
    m_effect.setSource(QUrl::fromLocalFile(path));
    WaitUntil([this] { return m_effect.status() == QSoundEffect::Ready || m_effect.status() == QSoundEffect::Error; },
              LoadTimeoutSeconds);
    if (m_effect.status() != QSoundEffect::Ready) {
        result = static_cast<int>(m_effect.status());
        return false;
    }
    m_effect.play();
    if (waitUntilDone) {
        const qint64 lengthSeconds = (WavDurationMs(path) + 999) / 1000;
        const int waitSeconds = static_cast<int>(qMin(lengthSeconds + FinishMarginSeconds, MaxFinishWaitSeconds));
        WaitUntil([this] { return !m_effect.isPlaying(); }, waitSeconds);
    }
    return true;
}

qint64 WavDurationMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    // Walk the chunks: "fmt " gives the bytes per second, "data" the length of the samples. Other
    // chunks are skipped by seeking, so a damaged length never makes us read a huge block.
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        // The samples are what the file holds, whatever a damaged length claims.
        if (header.startsWith("data"))
            return byteRate == 0 ? 0 : qMin<qint64>(size, file.size() - file.pos()) * 1000 / byteRate;
        const qint64 next = file.pos() + size + (size & 1);
        if (header.startsWith("fmt ")) {
            const QByteArray format = file.read(16);
            if (format.size() >= 12)
                byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
        }
        if (!file.seek(next))
            return 0;
    }
}

} // namespace tarnlight
