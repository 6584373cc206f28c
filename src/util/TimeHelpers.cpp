// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TimeHelpers.h"

#include "util/Clock.h"
#include "util/DateHelpers.h"

#include <QLocale>

namespace tarnlight {

int UTCOffsetMinutes() {
    return -clock().LocalNow().toLocalTime().offsetFromUtc() / 60;
}

bool GetUTCOffset(int& hours, int& minutes) {
    const int offset = UTCOffsetMinutes();
    hours = offset / 60;
    minutes = offset % 60;
    return true;
}

QString UTCNowString() {
    return QLocale::c().toString(clock().UTCNow(), QStringLiteral("MMM dd yyyy hh:mm:ss"));
}

QDateTime UTCToLocal(const QDateTime& utc) {
    if (!utc.isValid())
        return {};
    // Shift the wall-clock value by today's offset, whatever the date of the value itself.
    const QDateTime shifted = QDateTime(utc.date(), utc.time(), Qt::UTC).addSecs(-60LL * UTCOffsetMinutes());
    return MakeDateTime(shifted.date(), shifted.time(), Qt::LocalTime);
}

} // namespace tarnlight
