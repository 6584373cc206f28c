// SPDX-License-Identifier: GPL-3.0-or-later
// Streams of RBN lines, made up by a seeded generator in the layouts the cluster sends (aligned
// 75-column lines, lines shifted by a long skimmer or a two-decimal frequency, 4- and 5-digit kHz,
// NCDXF B, BPS) and in rougher forms (random spacing, missing fields, trailing blanks, odd bytes,
// control characters and escape sequences in every field), cut into reads at random places and
// read under three filter settings. The spots, the duplicate window and the event-log lines they
// give are compared with those recorded in tests/data/rbn/spots-as-recorded.txt.
#include "rbn/RBNText.h"
#include "rbn/ReverseBeaconSpots.h"
#include "spots/SpotFilter.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// splitmix64: the same numbers on every machine.
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    // n has to be above 0, as a remainder by 0 is undefined. The result lies in 0 to n - 1, so
    // percent(0) never holds and percent(100) always does.
    int below(int n) { return int(next() % quint64(n)); }
    bool percent(int p) { return below(100) < p; }
    // Takes an array or a braced list, whose length the compiler deduces. With a braced list the
    // reference points into a temporary, so the callers use the result within the same statement.
    template <typename T, qsizetype N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    // The state moves on by a fixed step and wraps at 64 bits. Adding, dropping or reordering one
    // draw shifts the numbers of the later ones, and the stream no longer fits the recorded file.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    quint64 m_state;
};

// Activators with alerts (some within their window, some not) and known activators.
const char* const Activators[] = {"G4ABC", "M0XYZ", "EA5QQ", "OE/PE1QQ", "DL9ZZ", "W1AW"};

QByteArray Callsign(Random& r) {
    static const char* const prefixes[] = {"G", "M", "DL", "K", "W", "EA", "OK", "SP", "JA", "VK", "F", "ON", "N"};
    QByteArray call = r.pick(prefixes);
    call += char('0' + r.below(10));
    // n is drawn before the letters: "EA", 5 and n = 2 give a call such as "EA5XY".
    for (int i = 0, n = 1 + r.below(3); i < n; ++i)
        call += char('A' + r.below(26));
    return call;
}

// The draws are independent, so an activator can also get a suffix and lower case, as in
// "g4abc/p".
QByteArray Station(Random& r) {
    QByteArray call = r.percent(25) ? QByteArray(r.pick(Activators)) : Callsign(r);
    if (r.percent(15))
        call += r.pick({"/P", "/B", "/M", "/QRP"});
    if (r.percent(3))
        call = call.toLower();
    return call;
}

QByteArray Spotter(Random& r) {
    QByteArray call = Callsign(r);
    if (r.percent(30))
        call += '-' + QByteArray::number(1 + r.below(9));
    if (r.percent(5))
        call += "-" + Callsign(r).left(3);
    return call + "-#";
}

QByteArray KHz(Random& r) {
    static const int bands[] = {1800, 3500, 7000, 10100, 14000, 18068, 21000, 24890, 28000};
    // Counted in tenths of a kHz, so that no float rounding enters the text: 7000 * 10 + 320 is
    // 70320 and becomes "7032.0".
    const int tenths = r.pick(bands) * 10 + r.below(3000);
    QByteArray text = QByteArray::number(tenths / 10) + '.' + QByteArray::number(tenths % 10);
    return r.percent(15) ? text + char('0' + r.below(10)) : text;
}

QByteArray Type(Random& r) {
    static const char* const types[] = {"CQ", "CQ", "CQ", "CQ", "CQ", "BEACON", "NCDXF B", "DX", "cq"};
    return r.pick(types);
}

QByteArray Time(Random& r) {
    // Hour 9 and minute 5 give 905, padded to "0905Z".
    return QByteArray::number(r.below(24) * 100 + r.below(60)).rightJustified(4, '0') + 'Z';
}

// Columns count from 1, so column - 1 - size blanks put the next byte on the column; a line
// already too long gets leastGap instead. "DX de EA5XX-#:" has 14 bytes, and with column 19 it
// gets 4 blanks.
QByteArray PadTo(QByteArray line, int column, int leastGap) {
    return line + QByteArray(std::max<int>(leastGap, column - 1 - int(line.size())), ' ');
}

// A line as the cluster aligns it: frequency ending in column 24, station from 27, mode from 42,
// S/N in 47-51, speed in 53-55, type from 63, time in 71-75; a long field shifts the rest.
QByteArray AlignedLine(Random& r) {
    QByteArray line = "DX de " + Spotter(r) + ':';
    const QByteArray kHz = KHz(r);
    // The start column depends on the length, which lines up the ends: "7032.0" starts in column
    // 19 and ends in 24.
    line = PadTo(line, 25 - int(kHz.size()), 2) + kHz;
    line = PadTo(line, 27, 2) + Station(r);
    // Drawn once and kept, because the mode, the speed and its unit have to agree: RTTY goes with
    // 45 BPS.
    const bool rtty = r.percent(10);
    line = PadTo(line, 42, 2) + (rtty ? "RTTY" : "CW");
    line = PadTo(line, 47, 2) + QByteArray::number(r.below(45) - 5).rightJustified(2) + " dB";
    line = PadTo(line, 53, 2) + QByteArray::number(rtty ? 45 : 8 + r.below(35)).rightJustified(3) +
           (rtty ? " BPS" : " WPM");
    line = PadTo(line, 63, 2) + Type(r);
    // The least gap is 1 here, not 2: "NCDXF B" fills columns 63 to 69, which leaves a single
    // blank before the time. Fields are cut at two or more blanks, so such a type and its time are
    // read as one field.
    return PadTo(line, 71, 1) + Time(r);
}

// Bytes that have no place in a line: control characters, escape sequences, Latin-1 letters.
QByteArray OddBytes(Random& r) {
    static const char* const odd[] = {"\x1b[31m", "\x1b]0;x\x07", "\a",   "\x7f", "\x9b", "\t",
                                      "\xa0",     "\xe9",         "\xff", "\x85", "\r",   "\x1b[2J"};
    // NUL is made apart from the list, since a C string would end at it and give no byte.
    if (r.percent(8))
        return QByteArray(1, '\0');
    return r.pick(odd);
}

// A line of the same fields cut apart by runs of 2 to 5 blanks, some missing or not numbers,
// with odd bytes anywhere after the marker.
QByteArray RoughLine(Random& r) {
    // A braced list is evaluated from left to right, so the draws happen in the order of the
    // fields.
    QByteArrayList fields = {Spotter(r) + ':',
                             KHz(r),
                             Station(r),
                             r.percent(80) ? "CW" : "RTTY",
                             QByteArray::number(r.below(60) - 20) + (r.percent(90) ? " dB" : "  dB"),
                             QByteArray::number(r.below(50)) + (r.percent(80) ? " WPM" : " BPS"),
                             Type(r),
                             Time(r)};
    // An empty text leaves the blanks on both sides of it as one run, so the field is missing and
    // the later ones move up.
    if (r.percent(10))
        fields[r.below(int(fields.size()))] = r.pick({"seven", "", "x", "DX", "-", "."});
    if (r.percent(15))
        fields = fields.mid(0, 1 + r.below(int(fields.size())));
    if (r.percent(10))
        fields << r.pick({"IO84", "extra field", "0000Z"});
    QByteArray line = "DX de";
    // A gap drawn as 1 joins the field to the one before it.
    for (const QByteArray& field : fields)
        line += QByteArray(r.percent(20) ? 1 + r.below(5) : 2, ' ') + field;
    if (r.percent(10))
        line += QByteArray(1 + r.below(4), ' ');
    // The position runs from 5 to the line's size, so the five bytes of the marker stay whole and
    // a byte may also land after the end. The size is read again for each insertion.
    for (int i = 0, n = r.percent(30) ? 1 + r.below(3) : 0; i < n; ++i)
        line.insert(5 + r.below(int(line.size()) - 4), OddBytes(r));
    return line;
}

// Lines of the project's own tests.
const char* const FixtureLines[] = {
    "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      1000Z",
    "DX de KM3T-2-#:  14100.0  Q1BCN/B        CW    24 dB  22 WPM  BEACON  1000Z",
    "DX de EA5XX-#:  7032.0  G4ABC  CW  18 dB  22 WPM  CQ  1000",
    "DX de EA5XX-#:  7032.0  G4ABC  CW  18 dB",
    "DX de KO7XX-7-#:  14080.5  G4ABC          RTTY  -3 dB  45 BPS  CQ      1000Z\a",
    "DX de EA5XX-#:  seven  G4ABC  CW  loud dB  fast WPM  CQ  1000Z",
    "DX de KM3T-2-#:  14100.0  Q1BCN          CW    24 dB  22 WPM  NCDXF B 1000Z",
    "DX de DL1YY-#:    7031.6  G4ABC/P        CW    12 dB  22 WPM  CQ      1000Z",
    "DX de EA5XX-#:  7032.0  GW4DEF/P\x1b]0;x\x1b[2J  CW  18 dB  22 WPM  CQ  1000Z",
    "DX de EA5XX-#:  7032.0  G4ABC<b>  CW  18 dB  22 WPM  CQ  1000Z",
    "DX de",
};

QByteArray Stream(Random& r, int lines) {
    QByteArray stream = "Please enter your call: Q0QQ\r\nHello Q0QQ, Local users = 1\r\nQ0QQ de RBN >\r\n\r\n";
    for (int i = 0; i < lines; ++i) {
        // Of ten values, five give an aligned line, four a rough one and one a fixture line.
        const int kind = r.below(10);
        const QByteArray line = kind < 5 ? AlignedLine(r) : kind < 9 ? RoughLine(r) : QByteArray(r.pick(FixtureLines));
        stream += line + (r.percent(95) ? "\r\n" : "\n");
    }
    return stream;
}

QString Text(const QByteArray& latin1) {
    return QString::fromLatin1(latin1);
}

QString SpotLine(const Spot& s) {
    // Nine significant digits tell any two different floats apart, so even the smallest change of
    // a value shows in the text.
    const auto number = [](float f) { return QString::number(f, 'g', 9); };
    return QStringList{s.ID,
                       s.SpotKey,
                       QString::number(s.OrderReceived),
                       s.Spot,
                       s.UTCTime,
                       s.Station,
                       s.stationBaseCallsign,
                       s.Spotter,
                       s.FrequencyString,
                       number(s.FrequencyInMhz),
                       number(s.BandInMhz),
                       s.FormattedFrequencyString,
                       s.ModeString,
                       QString::number(s.mode),
                       number(s.SignalToNoiseRatio),
                       number(s.Speed),
                       s.SpotTypeString,
                       s.Comment,
                       s.IsMatchedToAlert ? "alert" : "-",
                       s.IsKnownActivator ? "known" : "-",
                       s.Origin == SpotOrigin::RBN ? "rbn" : "-",
                       s.SummitDesignator,
                       s.LocalDateAndTime.toString(Qt::ISODate)}
        .join(u'|');
}

} // namespace

class TestRBNSpotsAsRecorded : public QObject {
    Q_OBJECT

private slots:
    void generatedStreams_giveTheRecordedSpotsAndLogLines() {
        const QDateTime start(QDate(2026, 12, 18), QTime(10, 5, 0), Qt::UTC);
        struct Setting {
            const char* name;
            SpotFilter filter;
        };
        // With the type filter open, the repeat filter does most of the dropping here.
        SpotFilter everything;
        everything.IncludeAllSpotTypes = true;
        everything.FilterDuplicateSpots = true;
        everything.DuplicateSpotFilteringPeriod = 3;
        SpotFilter gateway;
        gateway.FilterSotawatchMatchingAlert = true;
        gateway.FilterDuplicateSpots = true;
        gateway.DuplicateSpotFilteringPeriod = 10;
        // Repeats are let through here, as the duplicate filter stays at its default; the types
        // stay limited to CQ.
        SpotFilter patterns;
        patterns.FilterKnownActivators = true;
        patterns.RBNStation = QStringLiteral("G*,M*,EA*,OE*,W*");
        patterns.RBNBand = QStringLiteral("7,14,10");
        patterns.RBNMode = QStringLiteral("CW");
        patterns.RBNSpotterExclude = QStringLiteral("K*,W1*");
        QList<Setting> settings = {{"every spot", everything}, {"gateway", gateway}, {"patterns", patterns}};
        for (Setting& setting : settings) {
            setting.filter.MaxMinutesBeforeAlertTime = 60;
            setting.filter.MaxMinutesAfterAlertTime = 60;
        }

        QStringList got;
        for (const Setting& setting : settings) {
            // Folder and clock are made anew for each setting, so the event log holds the lines of
            // that setting alone and the time starts at 10:05 again.
            TempAppFolder folder;
            FixedClock clock(start);
            // Seen from 10:05, both alerts of EA5QQ lie outside the 60 minutes, while the others
            // lie inside. PE1QQ is listed without the prefix that the stream's OE/PE1QQ carries.
            AlertCollection alerts =
                AlertsOf({MakeAlert("G4ABC", "2026-12-18 10:00:00"), MakeAlert("M0XYZ", "2026-12-18 10:30:00"),
                          MakeAlert("EA5QQ", "2026-12-18 06:00:00"), MakeAlert("EA5QQ", "2026-12-18 14:00:00"),
                          MakeAlert("PE1QQ", "2026-12-18 10:10:00")});
            const TextCollection alertStations = StationsOf(alerts);
            TextCollection known;
            for (const char* call : {"G4ABC", "DL9ZZ", "W1AW", "PE1QQ"})
                known.Add(call, call);

            // The same seed in each round gives the three settings the same stream and the same
            // cuts; the cuts are drawn after the stream, from the same generator.
            Random r(20261218);
            const QByteArray stream = Stream(r, 700);
            got << QStringLiteral("# ") + setting.name;
            // These two outlive the reads: one carries the cut end of a read into the next, the
            // other is the duplicate window.
            UnfinishedRBNLine unfinished;
            SpotCollection recent;
            for (qsizetype at = 0; at < stream.size();) {
                const qsizetype length = std::min<qsizetype>(1 + r.below(900), stream.size() - at);
                const QByteArray lines = TakeWholeRBNLines(unfinished, stream.mid(at, length));
                at += length;
                SpotCollection spots;
                qint32 raw = 0;
                QString errString;
                const int result = ParseReverseBeaconSpots(lines, setting.filter, known, alertStations, alerts, recent,
                                                           spots, raw, errString);
                got << QStringLiteral("read raw=%1 result=%2 window=%3").arg(raw).arg(result).arg(recent.Count());
                for (const SpotPtr& spot : spots)
                    got << QStringLiteral("spot ") + SpotLine(*spot);
                // At 20 seconds a read, the 3-minute period spans 9 reads and the 10-minute one
                // 30, so entries grow old while the stream is being read.
                clock.advanceSeconds(20);
            }
            for (const QString& message : EventLogMessages(folder))
                got << QStringLiteral("log ") + message;
        }

        // Empty parts are kept by the split, so a line end after the last recorded line would
        // count as one more line. The file written below has none, as join puts line ends between
        // lines only.
        const QStringList recorded =
            QString::fromUtf8(readDataFile(QStringLiteral("rbn/spots-as-recorded.txt"))).split(u'\n');
        if (got != recorded) {
            // The whole reading, for a look with diff.
            QFile file(QDir::temp().filePath(QStringLiteral("spots-as-read.txt")));
            if (file.open(QIODevice::WriteOnly))
                file.write(got.join(u'\n').toUtf8());
            qWarning("The spots as read are in %s", qPrintable(file.fileName()));
        }
        // Compared first, because the loop indexes the recorded list by the positions of the other
        // and would run past a shorter one.
        QCOMPARE(got.size(), recorded.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i), recorded.at(i));
    }
};

QTEST_GUILESS_MAIN(TestRBNSpotsAsRecorded)
#include "TestRBNSpotsAsRecorded.moc"
