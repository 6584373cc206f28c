// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Version.h"

#include <QLocale>

namespace tarnlight {

namespace {
QString VersionWithSeparator(const QString& separator) {
    return QString::number(VersionMajor) + separator + QStringLiteral("%1").arg(VersionMinor, 2, 10, QLatin1Char('0'));
}

QString& UserAgentCallsign() {
    static QString callsign;
    return callsign;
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
    UserAgentCallsign() = callsign;
}

QString ProgramUserAgent() {
    return UserAgent(UserAgentCallsign());
}

QString GetProgramTitle() {
    return QStringLiteral("Tarnlight v") + GetVersionText();
}

QString GetWindowCaption(bool gatewayModeEnabled) {
    return GetProgramTitle() + QStringLiteral(" --- by Q0QQ") +
           (gatewayModeEnabled ? QStringLiteral(" --- Gateway Mode Enabled") : QString());
}

} // namespace tarnlight
