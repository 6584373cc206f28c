// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Version.h"

#include <QLocale>

namespace tarnlight {

QString GetVersionText() {
    // The separator of the number formatting in use, the one SafeVal reads typed numbers with.
    const QString separator = QLocale().toString(1.23).contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
    return QString::number(VersionMajor) + separator + QStringLiteral("%1").arg(VersionMinor, 2, 10, QLatin1Char('0'));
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
