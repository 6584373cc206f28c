// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/basEncrypt.h"

#include <QRandomGenerator>
#include <algorithm>

namespace tarnlight {

namespace {

// The shift at a position from 1: 16 per selector step plus the position, at most 129 so that
// "~" (126) stays within 255.
char16_t Shift(qsizetype position, int selector) {
    return static_cast<char16_t>(std::clamp<qint64>(16 * qint64(selector) + position, 1, 129));
}

// The code units a scrambled text may hold: those that a settings file stores and reads back as
// they are in a value. Control characters (line breaks among them) and the halves of surrogate
// pairs are left out; they are kept unshifted, so a character beyond 16 bits survives too.
constexpr int FirstUnit = 0x20;
constexpr int SurrogatesStart = 0xD800;
constexpr int SurrogatesEnd = 0xE000;
constexpr int UnitCount = (SurrogatesStart - FirstUnit) + (0x10000 - SurrogatesEnd);

bool IsShifted(char16_t unit) {
    return unit >= FirstUnit && (unit < SurrogatesStart || unit >= SurrogatesEnd);
}

// Moves a unit by an amount within the units a scrambled text may hold, wrapping at their ends:
// an ordinary addition for printable ASCII, and undone by the opposite amount for any unit.
char16_t MoveUnit(char16_t unit, int amount) {
    int index = unit - FirstUnit;
    if (unit >= SurrogatesEnd)
        index -= SurrogatesEnd - SurrogatesStart;
    index = ((index + amount) % UnitCount + UnitCount) % UnitCount;
    const int moved = index + FirstUnit;
    return static_cast<char16_t>(moved < SurrogatesStart ? moved : moved + (SurrogatesEnd - SurrogatesStart));
}

// Shifts every character by direction times its shift.
QString ShiftText(const QString& text, int selector, int direction) {
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (IsShifted(unit))
            result[i] = QChar(MoveUnit(unit, direction * Shift(i + 1, selector)));
    }
    return result;
}

} // namespace

QString ScrambleText(const QString& text, int selector) {
    return ShiftText(text, selector, 1);
}

QString UnscrambleText(const QString& text, int selector) {
    return ShiftText(text, selector, -1);
}

QString RandomCharacter(int kind) {
    static const QString digitsAndLetters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QRandomGenerator& random = *QRandomGenerator::global();
    switch (kind) {
    case 1:
        return digitsAndLetters.mid(10 + random.bounded(26), 1);
    case 2:
        return digitsAndLetters.mid(random.bounded(10), 1);
    default:
        return digitsAndLetters.mid(random.bounded(36), 1);
    }
}

} // namespace tarnlight
