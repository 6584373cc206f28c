// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace tarnlight {

class MonitorView;
struct Spot;

// What the gateway decided about one alert-matched RBN spot, as one line of "GatewaySpotLog.txt":
//
//   DECISION|<UTC time yyyy-MM-ddTHH:mm:ssZ>|<station>|<frequency in kHz>|<verdict>|<rule>|<detail>
//
// The verdict is one of the Verdict texts below; the rule names the one rule that decided (one of
// the Rule texts, "batch aborted because ..." with one of a few fixed reasons); the detail says
// more in free words. No field but the detail holds "|", and no field a line break.
struct GatewayDecision {
    QDateTime utcTime;
    QString station;
    QString frequencyKHz;
    QString verdict;
    QString rule;
    QString detail;
};

namespace Verdict {
inline const QString Posted = QStringLiteral("posted");
inline const QString Refused = QStringLiteral("refused");
inline const QString PostFailed = QStringLiteral("post failed");
inline const QString OutcomeUnknown = QStringLiteral("outcome unknown, counted as sent");
inline const QString DryRun = QStringLiteral("dry run, would post");
} // namespace Verdict

namespace Rule {
inline const QString AllChecksPassed = QStringLiteral("all checks passed");
inline const QString Excluded = QStringLiteral("excluded activator");
inline const QString DigitalNotSent = QStringLiteral("FT8/FT4 spots not sent");
inline const QString Repeat = QStringLiteral("repeat within the minimum");
inline const QString DuplicateOnSotawatch = QStringLiteral("duplicate on Sotawatch");
inline const QString WithinOneKHz = QStringLiteral("1 kHz rule");
inline const QString SotawatchAnswer = QStringLiteral("answer from Sotawatch");
inline const QString AbortedNoSotawatchSpots = QStringLiteral("batch aborted because no Sotawatch spots are available");
inline const QString AbortedSendInProgress =
    QStringLiteral("batch aborted because a send in progress did not complete");
inline const QString AbortedClosing = QStringLiteral("batch aborted because the window closed");
inline const QString AbortedDuplicateFiltering =
    QStringLiteral("batch aborted because RBN duplicate filtering had to be switched on");
} // namespace Rule

// How many of the latest decisions the view keeps.
inline constexpr int RecentGatewayDecisions = 200;

// The decision as its line, and back; false when the line is no decision line.
QString GatewayDecisionLine(const GatewayDecision& decision);
bool ReadGatewayDecisionLine(const QString& line, GatewayDecision& decision);

// Where the gateway's decisions go: each one as its line at the end of "GatewaySpotLog.txt" in the
// application folder (a failed write is logged once, see AppendToLogFile), and the same line to the
// view's list of recent decisions.
class GatewayDecisionLog {
public:
    explicit GatewayDecisionLog(MonitorView* view = nullptr) : m_view(view) {}

    // Records the decision about the spot, made now.
    void Record(const Spot& spot, const QString& verdict, const QString& rule, const QString& detail);

    // Hands the view the latest decision lines the log already holds (of an earlier run), oldest
    // first: at most RecentGatewayDecisions, found in the log's last half megabyte.
    void ShowRecent() const;

private:
    MonitorView* m_view;
};

} // namespace tarnlight
