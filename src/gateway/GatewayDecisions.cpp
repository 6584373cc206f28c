// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayDecisions.h"

#include "spots/Spot.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/FileWriter.h"
#include "util/MonitorView.h"
#include "util/TextFiles.h"

#include <QFile>
#include <algorithm>

namespace tarnlight {

namespace {
// Writes gateway decisions as single text lines and reads them back. Record formats a decision,
// appends it to the log file and hands the same line to the view; at a later start ShowRecent
// reads the end of that file and passes on the lines that still parse. Writer and reader share the
// marker, the time format and the field order, so a change to one of these makes older log lines
// unreadable.
const QString Marker = QStringLiteral("DECISION");
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
// The marker and the six members of GatewayDecision.
constexpr int FieldCount = 7;

QString LogPath() {
    return AppFilePath(QStringLiteral("GatewaySpotLog.txt"));
}

// A field as the line can hold it: line breaks, other control characters and, but for the last
// field, "|" become blanks.
QString Field(QString text, bool last = false) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            (!last && c == u'|'))
            c = u' ';
    return text.trimmed();
}
} // namespace

// The time is converted to UTC first, because the Z in the format is plain text and converts
// nothing.
QString GatewayDecisionLine(const GatewayDecision& decision) {
    return QStringList{Marker,
                       decision.utcTime.toUTC().toString(TimeFormat),
                       Field(decision.station),
                       Field(decision.frequencyKHz),
                       Field(decision.verdict),
                       Field(decision.rule),
                       Field(decision.detail, true)}
        .join(u'|');
}

bool ReadGatewayDecisionLine(const QString& line, GatewayDecision& decision) {
    const QStringList fields = line.split(u'|');
    // More fields than this are accepted, since the detail may itself contain "|".
    if (fields.size() < FieldCount || fields.at(0) != Marker)
        return false;
    QDateTime time = QDateTime::fromString(fields.at(1), TimeFormat);
    if (!time.isValid())
        return false;
    // The parsed time counts as local until now. This relabels it without shifting the clock, so
    // 12:00 in the line stays 12:00 UTC.
    time.setTimeSpec(Qt::UTC);
    // A detail such as "a|b" was split in two and is joined again here.
    decision = GatewayDecision{time, fields.at(2), fields.at(3), fields.at(4), fields.at(5), fields.mid(6).join(u'|')};
    return true;
}

void GatewayDecisionLog::ShowRecent() const {
    // Lines still queued for writing would otherwise be missing from what is read.
    WaitForFileWrites(LogPath());
    QFile file(LogPath());
    if (!m_view || !file.open(QIODevice::ReadOnly))
        return;
    constexpr qint64 TailBytes = 512 * 1024;
    const bool cut = file.size() > TailBytes;
    if (cut)
        file.seek(file.size() - TailBytes);
    QByteArray tail = file.readAll();
    // A line cut by the seek is no line.
    if (cut)
        tail.remove(0, tail.indexOf('\n') + 1);
    QStringList lines;
    GatewayDecision ignored;
    for (const QString& line : SplitLines(DecodeText(tail)))
        if (ReadGatewayDecisionLine(line, ignored))
            lines.append(line);
    // With 250 lines the first 50 are skipped; with 30 the difference is negative and the maximum
    // makes it 0, so all are shown.
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - RecentGatewayDecisions)))
        m_view->ShowGatewayDecision(line);
}

void GatewayDecisionLog::Record(const Spot& spot, const QString& verdict, const QString& rule, const QString& detail) {
    // MHz become kHz with one decimal: 14.0625 is written as "14062.5".
    const QString line =
        GatewayDecisionLine({clock().UTCNow(), spot.Station,
                             QString::number(double(spot.FrequencyInMhz) * 1000, 'f', 1), verdict, rule, detail});
    AppendToLogFile(QStringLiteral("GatewayDecisionLog"), LogPath(), (line + QStringLiteral("\r\n")).toUtf8());
    // Without a view the decision is still in the log.
    if (m_view)
        m_view->ShowGatewayDecision(line);
}

} // namespace tarnlight
