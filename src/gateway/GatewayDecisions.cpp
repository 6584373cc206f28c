#include "gateway/GatewayDecisions.h"

#include "spots/Spot.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/MonitorView.h"

namespace tarnlight {

namespace {
const QString Marker = QStringLiteral("DECISION");
const QString TimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
constexpr int FieldCount = 7;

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
    if (fields.size() < FieldCount || fields.at(0) != Marker)
        return false;
    QDateTime time = QDateTime::fromString(fields.at(1), TimeFormat);
    if (!time.isValid())
        return false;
    time.setTimeSpec(Qt::UTC);
    decision = GatewayDecision{time, fields.at(2), fields.at(3), fields.at(4), fields.at(5), fields.mid(6).join(u'|')};
    return true;
}

void GatewayDecisionLog::Record(const Spot& spot, const QString& verdict, const QString& rule, const QString& detail) {
    const QString line =
        GatewayDecisionLine({clock().UTCNow(), spot.Station,
                             QString::number(double(spot.FrequencyInMhz) * 1000, 'f', 1), verdict, rule, detail});
    AppendToLogFile(QStringLiteral("GatewayDecisionLog"), AppFilePath(QStringLiteral("GatewaySpotLog.txt")),
                    (line + QStringLiteral("\r\n")).toUtf8());
    if (m_view)
        m_view->ShowGatewayDecision(line);
}

} // namespace tarnlight
