// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/clsINIUtilities.h"

#include "settings/INIFile.h"
#include "settings/basEncrypt.h"
#include "util/NumberHelpers.h"

#include <QRandomGenerator>
#include <utility>

namespace tarnlight {

namespace {

// Turns the typed values of one INI file into text and back. The other reads go through
// ReadStringKey and the other writes through WriteStringKey, so trimming, queued values and the
// whole-file copy are handled in one place. Between BeginUpdate and EndUpdate, writes collect in
// m_pending, which is handed to each read as well. m_file, when filled by ReadWholeFile, answers
// reads in place of the disk until a store drops it.
bool IsTrueText(const QString& text) {
    const QString upper = text.toUpper();
    return upper == u"TRUE" || upper == u"YES" || upper == u"-1" || upper == u"1";
}

// The stored form leads with this many digits of the value's length.
constexpr int LengthDigits = 2;

} // namespace

QString clsINIUtilities::ReadStringKey(const QString& section, const QString& key) const {
    return TrimBlanks(m_file ? ReadINIValue(*m_file, section, key, m_pending)
                             : ReadINIValue(INIPath, section, key, m_pending));
}

bool clsINIUtilities::ReadTrueFalseKey(const QString& section, const QString& key) const {
    return IsTrueText(ReadStringKey(section, key));
}

double clsINIUtilities::ReadNumericKey(const QString& section, const QString& key) const {
    return LeadingNumber(ReadStringKey(section, key));
}

void clsINIUtilities::WriteStringKey(const QString& section, const QString& key, const QString& value) {
    // A queued write leaves m_file alone, because the file on disk has not changed yet.
    if (m_updating)
        m_pending.append({section, key, TrimBlanks(value)});
    else {
        // Dropped before the store, so the next read goes back to the file instead of answering
        // with the old value.
        m_file.reset();
        WriteINIValue(INIPath, section, key, TrimBlanks(value));
    }
}

void clsINIUtilities::WriteTrueFalseKey(const QString& section, const QString& key, int flag) {
    WriteStringKey(section, key, flag == -1 || flag == 1 ? QStringLiteral("True") : QStringLiteral("False"));
}

qint16 clsINIUtilities::ReadOldCheckBoxKey(const QString& section, const QString& key) const {
    return ReadTrueFalseKey(section, key) ? 1 : 0;
}

QString clsINIUtilities::ReadEncryptedKey(const QString& section, const QString& key) const {
    const QString stored = ReadStringKey(section, key);
    // The shortest text with a value in it has a selector digit, two length digits and one
    // character.
    if (stored.size() < 4)
        return QString();
    const int selector = static_cast<int>(LeadingNumber(stored.left(1)));
    const QString plain = UnscrambleText(stored.mid(1), selector);
    // The floor of 0 matters because mid() takes a length of -1 as everything up to the end,
    // filler included.
    const int length = qMax(0, static_cast<int>(LeadingNumber(plain.left(LengthDigits))));
    return plain.mid(LengthDigits, length);
}

void clsINIUtilities::WriteEncryptedKey(const QString& section, const QString& key, const QString& value,
                                        std::optional<int> totalLength) {
    // Returning here leaves a value stored earlier under the key in place.
    if (value.size() > 99)
        return;
    // The total counts the length digits but not the selector. "abc" gives max(40, 8) = 40, so
    // "03abc" gets 35 filler characters and 41 are stored. A total that is too small cuts nothing;
    // it only means no filler.
    const int n = totalLength.value_or(qMax(40, static_cast<int>(value.size()) + 5));
    // The upper bound is exclusive, so the selector is 1 to 5, the single digit that
    // ReadEncryptedKey splits off. With selector 2 the first shift is 33, and a leading "0" (48)
    // becomes "Q" (81).
    const int selector = QRandomGenerator::global()->bounded(1, 6);
    QString plain = QStringLiteral("%1").arg(value.size(), LengthDigits, 10, QChar(u'0')) + value;
    while (plain.size() < n)
        plain += RandomCharacter(3);
    WriteStringKey(section, key, QString::number(selector) + ScrambleText(plain, selector));
}

void clsINIUtilities::WriteIntegerKey(const QString& section, const QString& key, double value) {
    WriteStringKey(section, key, QString::number(RoundedValue(value)));
}

void clsINIUtilities::WriteIntegerKey(const QString& section, const QString& key, const QString& value) {
    WriteIntegerKey(section, key, SafeVal(value));
}

void clsINIUtilities::BeginUpdate() {
    m_updating = true;
}

bool clsINIUtilities::EndUpdate(QString* failureReason) {
    m_updating = false;
    m_file.reset();
    // The exchange empties the queue before the store starts, so the values are gone from memory
    // even when the store fails.
    return WriteINIValues(INIPath, std::exchange(m_pending, {}), failureReason);
}

void clsINIUtilities::ReadWholeFile() {
    m_file.emplace(INIPath);
}

} // namespace tarnlight
