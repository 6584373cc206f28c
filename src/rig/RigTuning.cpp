// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigTuning.h"

#include "settings/HiddenSettings.h"
#include "spots/Spot.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tarnlight {

namespace {
// Turns a spot's frequency and mode texts into a RigTuning. TuningForSpot reads the frequency
// first, because RigModeFor needs it to pick the sideband for SSB. An unusable frequency stops the
// tuning with a reason in whyNot, while an unknown mode just leaves the mode name empty, so the
// frequency is still set.
constexpr qint64 SidebandSwitchHz = 10'000'000;
constexpr int LongestModeName = 16;

bool IsPlainWord(const QString& name) {
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return name.size() <= LongestModeName && word.match(name).hasMatch();
}

// Expects upper case, as RigModeFor passes it. PSK31 and JT65 match by prefix, while RTTY and FT8
// must match whole.
bool IsDataMode(const QString& mode) {
    static const QStringList exact{QStringLiteral("DATA"), QStringLiteral("DIGI"),  QStringLiteral("PSK"),
                                   QStringLiteral("BPSK"), QStringLiteral("RTTY"),  QStringLiteral("FT8"),
                                   QStringLiteral("FT4"),  QStringLiteral("MSK144")};
    static const QStringList prefixes{QStringLiteral("PSK"), QStringLiteral("JT"), QStringLiteral("JS8"),
                                      QStringLiteral("OLIVIA"), QStringLiteral("WSPR")};
    return exact.contains(mode) ||
           std::any_of(prefixes.begin(), prefixes.end(), [&mode](const QString& p) { return mode.startsWith(p); });
}

// The spot's MHz text as a number; a comma stands for the point when there is no point.
std::optional<double> SpotMHz(const QString& text) {
    QString number = text.trimmed();
    if (!number.contains(u'.'))
        number.replace(u',', u'.');
    bool ok = false;
    const double mhz = number.toDouble(&ok);
    if (!ok || !std::isfinite(mhz))
        return std::nullopt;
    return mhz;
}
} // namespace

RigModes RigModesOf(const HiddenSettings& s) {
    return RigModes{s.prvRigModeCW, s.prvRigModeUSB, s.prvRigModeLSB, s.prvRigModeFM, s.prvRigModeAM, s.prvRigModeData};
}

QString RigModeFor(const QString& spotMode, qint64 frequencyHz, const RigModes& modes) {
    const QString mode = spotMode.trimmed().toUpper();
    // Stays empty when no branch below knows the mode. For SSB, 14285000 Hz gives the USB name and
    // 7118000 Hz the LSB name.
    QString name;
    if (mode == u"CW")
        name = modes.CW;
    else if (mode == u"SSB")
        name = frequencyHz >= SidebandSwitchHz ? modes.USB : modes.LSB;
    else if (mode == u"USB")
        name = modes.USB;
    else if (mode == u"LSB")
        name = modes.LSB;
    else if (mode == u"FM")
        name = modes.FM;
    else if (mode == u"AM")
        name = modes.AM;
    else if (IsDataMode(mode))
        name = modes.Data;
    name = name.trimmed();
    return IsPlainWord(name) ? name : QString();
}

std::optional<RigTuning> TuningForSpot(const Spot& spot, const RigModes& modes, QString& whyNot) {
    whyNot.clear();
    const QString station = spot.Station.trimmed();
    if (spot.FrequencyString.trimmed().isEmpty()) {
        whyNot = QStringLiteral("Not tuned: the spot of ") + station + QStringLiteral(" has no frequency");
        return std::nullopt;
    }
    const std::optional<double> mhz = SpotMHz(spot.FrequencyString);
    // The product can land a hair below the whole Hz, and the cast further down would then lose 1
    // Hz without the rounding.
    const double hz = mhz ? std::round(*mhz * 1e6) : 0;
    // Tests the rounded value, so 0.0000004 MHz, which is 0.4 Hz, is turned away as 0. The upper
    // limit also keeps the cast to qint64 in range.
    if (!mhz || hz <= 0 || hz > double(MaximumTuningHz)) {
        whyNot = QStringLiteral("Not tuned: the frequency \"") + spot.FrequencyString.trimmed().left(20) +
                 QStringLiteral("\" of ") + station + QStringLiteral(" is not one a radio can be tuned to");
        return std::nullopt;
    }
    RigTuning tuning;
    tuning.frequencyHz = qint64(hz);
    tuning.mode = RigModeFor(spot.ModeString, tuning.frequencyHz, modes);
    return tuning;
}

} // namespace tarnlight
