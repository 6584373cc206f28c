// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewaySendTimes.h"

#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/TextFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace tarnlight {

namespace {
// Remembers when each station was last posted, so that the gateway can keep its interval between
// two posts. Load fills the real times from the file and belongs before the first LastSent; Record
// replaces a station's time, drops expired ones and rewrites the file. Times are local in memory
// and UTC in the file, and would-be posts stay in a collection of their own that is never written.
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");

QString FilePath() {
    return AppFilePath(QString::fromLatin1(GatewaySendTimes::FileName));
}

// A callsign the file can hold: letters, digits and "/", nothing that could break a line.
bool IsStorableCallsign(const QString& callsign) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9/]{1,20}$"));
    return pattern.match(callsign).hasMatch();
}

QDateTime ReadTime(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"));
    if (!pattern.match(text).hasMatch())
        return {};
    QDateTime time = QDateTime::fromString(text, TimeFormat);
    // The parsed digits are relabelled as UTC, not converted; otherwise the time would be off by
    // the local UTC offset.
    time.setTimeSpec(Qt::UTC);
    return time;
}

void Replace(Collection<QDateTime>& times, const QString& key, const QDateTime& when) {
    // Removing first keeps one time per station; when the file names a station twice, the later
    // line wins.
    times.Remove(key);
    times.Add(when, key);
}

// Drops the times before the oldest one kept.
void DropOlderThan(Collection<QDateTime>& times, const QDateTime& oldestKept) {
    Collection<QDateTime> kept;
    for (const auto& entry : times.entries())
        if (entry.item >= oldestKept)
            kept.Add(entry.item, entry.key);
    times = std::move(kept);
}
} // namespace

void GatewaySendTimes::Load() {
    m_sent.Clear();
    QString text;
    QString ignored;
    if (!ReadTextFile(FilePath(), text, ignored))
        return;
    const QDateTime now = clock().LocalNow();
    for (const QString& line : SplitLines(text)) {
        const QStringList fields = line.split(u'|');
        if (fields.size() != 2 || !IsStorableCallsign(fields.at(0)))
            continue;
        const QDateTime sent = ReadTime(fields.at(1));
        if (sent.isValid() && sent <= now)
            Replace(m_sent, fields.at(0), sent.toLocalTime());
    }
}

QDateTime GatewaySendTimes::LastSent(const QString& baseCallsign, bool dryRun) const {
    const QDateTime* sent = m_sent.Find(baseCallsign);
    const QDateTime* wouldHaveSent = dryRun ? m_wouldHaveSent.Find(baseCallsign) : nullptr;
    // The later of the two is the one that holds back longest.
    if (sent && wouldHaveSent)
        return std::max(*sent, *wouldHaveSent);
    return sent ? *sent : wouldHaveSent ? *wouldHaveSent : QDateTime();
}

void GatewaySendTimes::Record(const QString& baseCallsign, const QDateTime& when, qint64 keepSeconds, bool dryRun) {
    Replace(dryRun ? m_wouldHaveSent : m_sent, baseCallsign, when);
    // With keepSeconds 90, a post at 12:00:00 drops times before 11:58:30 and keeps that one.
    const QDateTime oldestKept = when.addSecs(-keepSeconds);
    DropOlderThan(m_sent, oldestKept);
    DropOlderThan(m_wouldHaveSent, oldestKept);
    // The file holds real posts only, so a dry run leaves it as it is.
    if (dryRun)
        return;
    QString text;
    for (const auto& entry : m_sent.entries())
        if (IsStorableCallsign(entry.key))
            text += entry.key + u'|' + entry.item.toUTC().toString(TimeFormat) + QStringLiteral("\r\n");
    WriteTextFileAtomically(FilePath(), text);
}

} // namespace tarnlight
