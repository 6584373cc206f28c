// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tarnlight {

// The date-time of a date and a time. A local wall-clock time that a change to summer time skips
// is taken as the moment an hour later (02:30 on such a night is 03:30 summer time), so that a
// real date and time is never invalid.
QDateTime MakeDateTime(const QDate& date, const QTime& time, Qt::TimeSpec timeSpec = Qt::LocalTime);

// True when the text is a date or time in one of the forms the system meets (see ReadDate).
bool IsValidDate(const QString& text);

// Reads a date or time in the forms the system meets: "17 Dec 2026 12:34:56", "Dec 17 2026
// 13:05:09", "1 March 2014", "hh:mm", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss" (each date form also
// without its time) and the general form of FormatGeneralDate in the user's locale. Month names
// are English whatever the locale, in any letter case. A plain number is not a date. Gives an
// invalid QDateTime when the text is not a date; a time alone is on 1899-12-30.
QDateTime ReadDate(const QString& text, Qt::TimeSpec timeSpec = Qt::LocalTime);

// The general date-time form of the user's locale (QLocale()): its short date with a four-digit
// year, a blank and its long time without the zone name; the time is left out at exactly
// midnight. Empty for an invalid date-time. ReadDate reads it back.
QString FormatGeneralDate(const QDateTime& dateTime);

// The QLocale patterns of the general form in the locale: the date alone, and the date and time.
const QString& GeneralDatePattern(const QLocale& locale);
const QString& GeneralDateTimePattern(const QLocale& locale);

// "yyyy-MM-dd hh:mm:ss".
QString FormatFixedDate(const QDateTime& dateTime);

// Signed to - from in whole minutes (seconds), counting unit boundaries crossed: both values
// are truncated to the unit first, so 12:00:59 to 12:01:00 is one minute. Real time is counted
// (a change of daylight saving time adds no hour). An invalid date-time counts as the zero date,
// 1899-12-30 00:00 local time.
qint64 WholeMinuteDifference(const QDateTime& from, const QDateTime& to);
qint64 WholeSecondDifference(const QDateTime& from, const QDateTime& to);

} // namespace tarnlight
