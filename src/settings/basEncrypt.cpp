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

// Shifts every character by direction times its shift. Codes wrap within 16 bits, so the two
// directions undo each other for any text.
QString ShiftText(const QString& text, int selector, int direction) {
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(static_cast<char16_t>(text.at(i).unicode() + direction * Shift(i + 1, selector)));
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
