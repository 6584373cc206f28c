// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Version.h"

#include <QLocale>

namespace tarnlight {

namespace {
QString VersionWithSeparator(const QString& separator) {
    return QString::number(VersionMajor) + separator + QStringLiteral("%1").arg(VersionMinor, 2, 10, QLatin1Char('0'));
}

// The callsign the program's requests name, and the user agent made of it when it is set: every
// pass asks for the agent.
struct ProgramAgent {
    QString callsign;
    QString agent = UserAgent(QString());
};

ProgramAgent& TheProgramAgent() {
    static ProgramAgent program;
    return program;
}
} // namespace

QString GetVersionText() {
    // The separator of the number formatting in use, the one SafeVal reads typed numbers with.
    const QString separator = QLocale().toString(1.23).contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
    return VersionWithSeparator(separator);
}

QString UserAgent(const QString& callsign) {
    const QString agent = QStringLiteral("Tarnlight/") + VersionWithSeparator(QStringLiteral("."));
    // A line break from a hand-edited settings file could otherwise add header lines of its own.
    QString printable;
    for (const QChar c : callsign)
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'(' && c != u')')
            printable += c;
    return printable.isEmpty() ? agent : agent + QStringLiteral(" (") + printable + u')';
}

void SetUserAgentCallsign(const QString& callsign) {
    ProgramAgent& program = TheProgramAgent();
    if (callsign == program.callsign)
        return;
    program.callsign = callsign;
    program.agent = UserAgent(callsign);
}

QString ProgramUserAgent() {
    return TheProgramAgent().agent;
}

QString GetProgramTitle() {
    return QStringLiteral("Tarnlight v") + GetVersionText();
}

QString GetWindowCaption(bool gatewayModeEnabled, bool dryRun) {
    QString caption = GetProgramTitle() + QStringLiteral(" --- by Q0QQ");
    if (gatewayModeEnabled)
        caption += QStringLiteral(" --- Gateway Mode Enabled");
    if (gatewayModeEnabled && dryRun)
        caption += QStringLiteral(" --- Dry Run, nothing is sent");
    return caption;
}

} // namespace tarnlight
