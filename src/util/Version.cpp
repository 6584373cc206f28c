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

QString GetWindowCaption(bool gatewayModeEnabled) {
    return GetProgramTitle() + QStringLiteral(" --- by Q0QQ") +
           (gatewayModeEnabled ? QStringLiteral(" --- Gateway Mode Enabled") : QString());
}

} // namespace tarnlight
