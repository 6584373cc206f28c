#include "util/DateHelpers.h"

#include <QLocale>
#include <optional>

namespace tarnlight {

namespace {
// The zero date: the date a time without a date stands on.
const QDate zeroDate(1899, 12, 30);

// Rewrites a locale's date or time pattern for the general form: a two-digit year becomes four
// digits (so that the text reads back in the right century) and the zone name is dropped (it
// adds nothing to a local time stamp and does not read back). Quoted text is kept.
QString GeneralPattern(const QString& pattern) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (!quoted && i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (!quoted && c == u'y' && run == 2)
            result += QStringLiteral("yyyy");
        else if (quoted || c != u't')
            result += pattern.mid(i, run);
        i += run;
    }
    return result.trimmed();
}

// The general patterns of a locale, worked out again only when the locale changes: a log write
// formats the date of every spot it writes.
struct GeneralPatterns {
    QLocale locale;
    QString date;
    QString dateTime;
};

const GeneralPatterns& GeneralPatternsOf(const QLocale& locale) {
    thread_local std::optional<GeneralPatterns> patterns;
    if (!patterns || patterns->locale != locale) {
        const QString date = GeneralPattern(locale.dateFormat(QLocale::ShortFormat));
        patterns = GeneralPatterns{locale, date, date + u' ' + GeneralPattern(locale.timeFormat(QLocale::LongFormat))};
    }
    return *patterns;
}

const QString& GeneralDatePattern(const QLocale& locale) {
    return GeneralPatternsOf(locale).date;
}

const QString& GeneralDateTimePattern(const QLocale& locale) {
    return GeneralPatternsOf(locale).dateTime;
}

bool IsPlainNumber(const QString& text) {
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    if (!ok)
        QLocale().toDouble(text, &ok);
    return ok;
}

// The English and fixed forms: a date part, a time part ("h:mm" or "h:mm:ss") or both.
bool ReadFixedForms(const QString& text, QDate& date, QTime& time) {
    const QLocale english = QLocale::c();
    QString datePart = text;
    time = QTime(0, 0);
    const qsizetype lastBlank = text.lastIndexOf(u' ');
    const QString lastToken = text.mid(lastBlank + 1);
    if (lastToken.contains(u':')) {
        time = QTime::fromString(lastToken, QStringLiteral("h:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(lastToken, QStringLiteral("h:mm"));
        if (!time.isValid())
            return false;
        datePart = lastBlank < 0 ? QString() : text.left(lastBlank);
    }
    if (datePart.isEmpty()) {
        date = zeroDate;
        return true;
    }
    static const char* const datePatterns[] = {"d MMM yyyy", "d MMMM yyyy", "MMM d yyyy", "MMMM d yyyy", "yyyy-MM-dd"};
    for (const char* pattern : datePatterns) {
        date = english.toDate(datePart, QString::fromLatin1(pattern));
        if (date.isValid())
            return true;
    }
    return false;
}

bool ReadGeneralForm(const QString& text, QDate& date, QTime& time) {
    const QLocale locale;
    // Read as UTC, so that a wall-clock time skipped by summer time still reads.
    const QDateTime dateTime =
        locale.toDateTime(text + QStringLiteral(" UTC"), GeneralDateTimePattern(locale) + QStringLiteral(" t"));
    if (dateTime.isValid()) {
        date = dateTime.date();
        time = dateTime.time();
        return true;
    }
    date = locale.toDate(text, GeneralDatePattern(locale));
    time = QTime(0, 0);
    return date.isValid();
}

// Whole units since the epoch, rounded down also before it. A date-time never set counts as the
// zero date, so that a time stamp not yet taken lies long ago.
qint64 WholeUnits(const QDateTime& dateTime, qint64 unitMs) {
    const qint64 ms = (dateTime.isValid() ? dateTime : QDateTime(zeroDate, QTime(0, 0))).toMSecsSinceEpoch();
    return ms >= 0 ? ms / unitMs : -((-ms + unitMs - 1) / unitMs);
}
} // namespace

QDateTime MakeDateTime(const QDate& date, const QTime& time, Qt::TimeSpec timeSpec) {
    const QDateTime made(date, time, timeSpec);
    if (made.isValid() || timeSpec != Qt::LocalTime || !date.isValid() || !time.isValid())
        return made;
    const QDateTime hourBefore = QDateTime(date, time, Qt::UTC).addSecs(-3600);
    return QDateTime(hourBefore.date(), hourBefore.time(), Qt::LocalTime).addSecs(3600);
}

QDateTime ReadDate(const QString& text, Qt::TimeSpec timeSpec) {
    const QString simplified = text.simplified();
    if (simplified.isEmpty() || IsPlainNumber(simplified))
        return {};
    QDate date;
    QTime time;
    // A signed year ("-2026") is read by the date patterns but is no date the system meets.
    if ((ReadFixedForms(simplified, date, time) || ReadGeneralForm(simplified, date, time)) && date.year() > 0)
        return MakeDateTime(date, time, timeSpec);
    return {};
}

bool IsValidDate(const QString& text) {
    return ReadDate(text).isValid();
}

QString FormatGeneralDate(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    const QLocale locale;
    if (dateTime.time().secsTo(QTime(0, 0)) == 0)
        return locale.toString(dateTime.date(), GeneralDatePattern(locale));
    return locale.toString(dateTime, GeneralDateTimePattern(locale));
}

QString FormatFixedDate(const QDateTime& dateTime) {
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

qint64 WholeMinuteDifference(const QDateTime& from, const QDateTime& to) {
    return WholeUnits(to, 60000) - WholeUnits(from, 60000);
}

qint64 WholeSecondDifference(const QDateTime& from, const QDateTime& to) {
    return WholeUnits(to, 1000) - WholeUnits(from, 1000);
}

} // namespace tarnlight
