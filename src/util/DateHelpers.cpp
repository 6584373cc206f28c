// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/DateHelpers.h"

#include <QList>
#include <QLocale>
#include <QStringList>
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

// A date or date-time pattern read once, to format many values exactly as QLocale::toString
// does with it: a log write formats the date of every spot it writes, and QLocale reads the
// pattern and looks up the locale's data again for each. It takes numeric fields, month names,
// the AM/PM marker and plain text; a pattern with anything else (quoted text, day names, time
// zones, milliseconds) or a locale whose digits are not 0-9 is left to QLocale.
class CompiledPattern {
public:
    CompiledPattern(const QLocale& locale, const QString& pattern, bool withTime) {
        m_compiled = locale.zeroDigit() == u"0" && !pattern.contains(u'\'');
        const bool twelveHour = withTime && (pattern.contains(u'a') || pattern.contains(u'A'));
        for (qsizetype i = 0; m_compiled && i < pattern.size();) {
            const QChar c = pattern.at(i);
            qsizetype repeat = 1;
            while (i + repeat < pattern.size() && pattern.at(i + repeat) == c)
                ++repeat;
            Piece piece{Piece::Text, QString(), 0, {}};
            switch (c.unicode()) {
            case 'y':
                repeat = repeat >= 4 ? 4 : repeat >= 2 ? 2 : 1;
                piece.field = repeat == 1 ? Piece::Text : repeat == 4 ? Piece::Year : Piece::YearOfCentury;
                break;
            case 'M':
                repeat = qMin<qsizetype>(repeat, 4);
                piece.field = repeat <= 2 ? Piece::Month : Piece::MonthName;
                for (int month = 1; repeat > 2 && month <= 12; ++month)
                    piece.names.append(locale.monthName(month, NameFormat(repeat)));
                break;
            case 'd':
                // Day names are not taken: no locale's short date shows one.
                repeat = qMin<qsizetype>(repeat, 4);
                piece.field = Piece::Day;
                m_compiled = repeat <= 2;
                break;
            default:
                if (withTime)
                    compileTimeField(locale, pattern, i, twelveHour, piece, repeat);
                break;
            }
            if (piece.field == Piece::Text)
                piece.text = QString(repeat, c);
            else
                piece.width = static_cast<int>(repeat);
            m_pieces.append(std::move(piece));
            i += repeat;
        }
    }

    // False when the pattern is left to QLocale.
    bool isCompiled() const { return m_compiled; }

    // The text of the date, and of the time when the pattern was compiled with one; the year
    // lies within 1 to 9999.
    QString Format(const QDate& date, const QTime& time) const {
        QString text;
        text.reserve(32);
        for (const Piece& piece : m_pieces) {
            switch (piece.field) {
            case Piece::Text:
                text.append(piece.text);
                break;
            case Piece::Year:
            case Piece::YearOfCentury:
                AppendNumber(text, piece.field == Piece::Year ? date.year() : date.year() % 100, piece.width);
                break;
            case Piece::Month:
                AppendNumber(text, date.month(), piece.width);
                break;
            case Piece::MonthName:
                text.append(piece.names.at(date.month() - 1));
                break;
            case Piece::Day:
                AppendNumber(text, date.day(), piece.width);
                break;
            case Piece::Hour:
                AppendNumber(text, time.hour(), piece.width);
                break;
            case Piece::TwelveHour:
                AppendNumber(text, time.hour() % 12 == 0 ? 12 : time.hour() % 12, piece.width);
                break;
            case Piece::Minute:
                AppendNumber(text, time.minute(), piece.width);
                break;
            case Piece::Second:
                AppendNumber(text, time.second(), piece.width);
                break;
            case Piece::AmPm:
                text.append(piece.names.at(time.hour() < 12 ? 0 : 1));
                break;
            }
        }
        return text;
    }

private:
    struct Piece {
        enum Field { Text, Year, YearOfCentury, Month, MonthName, Day, Hour, TwelveHour, Minute, Second, AmPm } field;
        QString text;
        int width;
        QStringList names; // month names from January, or AM and PM
    };

    static QLocale::FormatType NameFormat(qsizetype repeat) {
        return repeat == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    }

    // A run of two or more is zero-padded to its length.
    static void AppendNumber(QString& text, int value, int width) {
        char16_t digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (int pad = count; pad < width; ++pad)
            text.append(u'0');
        while (count > 0)
            text.append(QChar(digits[--count]));
    }

    void compileTimeField(const QLocale& locale, const QString& pattern, qsizetype at, bool twelveHour, Piece& piece,
                          qsizetype& repeat) {
        switch (pattern.at(at).unicode()) {
        case 'h':
            piece.field = twelveHour ? Piece::TwelveHour : Piece::Hour;
            repeat = qMin<qsizetype>(repeat, 2);
            break;
        case 'H':
            piece.field = Piece::Hour;
            repeat = qMin<qsizetype>(repeat, 2);
            break;
        case 'm':
            piece.field = Piece::Minute;
            repeat = qMin<qsizetype>(repeat, 2);
            break;
        case 's':
            piece.field = Piece::Second;
            repeat = qMin<qsizetype>(repeat, 2);
            break;
        case 'a':
        case 'A': {
            // "A" or "AP" in capitals, "a" or "ap" in small letters; "Ap" and "aP" as the locale
            // writes them.
            const QChar c = pattern.at(at);
            const bool withP = at + 1 < pattern.size() && pattern.at(at + 1).toLower() == u'p';
            repeat = withP ? 2 : 1;
            const QChar p = withP ? pattern.at(at + 1) : QChar();
            piece.field = Piece::AmPm;
            for (QString text : {locale.amText(), locale.pmText()}) {
                if (c == u'A' && (!withP || p == u'P'))
                    text = text.toUpper();
                else if (c == u'a' && (!withP || p == u'p'))
                    text = text.toLower();
                piece.names.append(text);
            }
            break;
        }
        case 'z':
        case 't':
            m_compiled = false;
            break;
        default:
            break;
        }
    }

    bool m_compiled = false;
    QList<Piece> m_pieces;
};

// The general patterns of a locale, worked out again only when the locale changes.
struct GeneralPatterns {
    QLocale locale;
    QString date;
    QString dateTime;
    CompiledPattern dateForm;
    CompiledPattern dateTimeForm;
};

const GeneralPatterns& GeneralPatternsOf(const QLocale& locale) {
    thread_local std::optional<GeneralPatterns> patterns;
    if (!patterns || patterns->locale != locale) {
        const QString date = GeneralPattern(locale.dateFormat(QLocale::ShortFormat));
        const QString dateTime = date + u' ' + GeneralPattern(locale.timeFormat(QLocale::LongFormat));
        patterns.emplace(GeneralPatterns{locale, date, dateTime, CompiledPattern(locale, date, false),
                                         CompiledPattern(locale, dateTime, true)});
    }
    return *patterns;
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

const QString& GeneralDatePattern(const QLocale& locale) {
    return GeneralPatternsOf(locale).date;
}

const QString& GeneralDateTimePattern(const QLocale& locale) {
    return GeneralPatternsOf(locale).dateTime;
}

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
    const GeneralPatterns& patterns = GeneralPatternsOf(locale);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const bool inRange = date.year() >= 1 && date.year() <= 9999;
    if (time.secsTo(QTime(0, 0)) == 0) {
        return inRange && patterns.dateForm.isCompiled() ? patterns.dateForm.Format(date, time)
                                                         : locale.toString(date, patterns.date);
    }
    return inRange && patterns.dateTimeForm.isCompiled() ? patterns.dateTimeForm.Format(date, time)
                                                         : locale.toString(dateTime, patterns.dateTime);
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
