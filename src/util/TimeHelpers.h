// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace tarnlight {

// The offset in force now between local time and UTC, in minutes, daylight saving included:
// UTC = local time + offset (420 on the US west coast in summer, -330 in India). "Now" is
// clock()'s now.
int UTCOffsetMinutes();

// The current offset split into hours and minutes, both cut toward zero and with the sign of the
// offset (-330 gives -5 and -30). Always true.
bool GetUTCOffset(int& hours, int& minutes);

// The current UTC time as "MMM dd yyyy hh:mm:ss" with English month names.
QString UTCNowString();

// A UTC date-time as local time, shifted by the current offset whatever its own date; invalid
// in, invalid out.
QDateTime UTCToLocal(const QDateTime& utc);

} // namespace tarnlight
