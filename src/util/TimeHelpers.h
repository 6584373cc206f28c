#pragma once

#include <QDateTime>
#include <QString>

namespace tarnlight {

// The local offset from UTC now, split into hours and minutes; false when it cannot be found.
bool GetUTCOffset(int& hours, int& minutes);

// The local offset from UTC now, in minutes (local - UTC).
int UTCOffsetMinutes();

// The current UTC time as "MMM dd yyyy hh:mm:ss" with English month names.
QString UTCNowString();

// A UTC date-time as local time; invalid in, invalid out.
QDateTime UTCToLocal(const QDateTime& utc);

} // namespace tarnlight
