// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNLine.h"

#include "rbn/RBNText.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarnlight {

namespace {
constexpr int StationField = 2;
constexpr int ModeField = 3;
constexpr int SignalToNoiseField = 4;

using Bytes = QByteArrayView;
using Role = RBNField;

Bytes TrimmedOfBlanks(Bytes text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    return text.sliced(start, end - start);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool EqualsIgnoringAsciiCase(QByteArrayView text, QByteArrayView upper) {
    if (text.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((text[i] >= 'a' && text[i] <= 'z' ? text[i] - ('a' - 'A') : text[i]) != upper[i])
            return false;
    return true;
}

namespace {
bool IsTime(Bytes field) {
    return field.size() == 5 && std::all_of(field.begin(), field.end() - 1, IsDigit) && field.back() == 'Z';
}

bool IsSpeed(Bytes field) {
    const qsizetype digits = std::find_if_not(field.begin(), field.end(), IsDigit) - field.begin();
    const Bytes unit = field.sliced(digits);
    return digits > 0 && (unit == " WPM" || unit == " BPS");
}

// A Maidenhead locator of four or six characters ("FN42", "JO01ab").
bool IsLocator(Bytes field) {
    const auto letterUpTo = [](char c, char last) {
        const char upper = c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
        return upper >= 'A' && upper <= last;
    };
    return (field.size() == 4 || field.size() == 6) && letterUpTo(field[0], 'R') && letterUpTo(field[1], 'R') &&
           IsDigit(field[2]) && IsDigit(field[3]) &&
           (field.size() == 4 || (letterUpTo(field[4], 'X') && letterUpTo(field[5], 'X')));
}

// The bytes of a word that are blanks, each marked by its highest bit.
quint64 BlankBytes(quint64 word) {
    constexpr quint64 low7 = 0x7F7F7F7F7F7F7F7Full;
    const quint64 x = word ^ 0x2020202020202020ull; // a blank becomes 0
    return ~(((x & low7) + low7) | x | low7);
}

quint64 Word(const char* at) {
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Where the first two blanks in a row begin in [from, end), or end when there are none, and
// where the first character that is not a blank stands. Eight characters are looked at a time
// where the bytes of a word stand in reading order, as a line's fields and its runs of blanks
// are both several characters long.
const char* FindTwoBlanks(const char* from, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        // Seven places a word: the blank after the eighth byte is not in it.
        for (; end - from >= 8; from += 7) {
            const quint64 blanks = BlankBytes(Word(from));
            if (const quint64 pairs = blanks & (blanks >> 8) & 0x00FFFFFFFFFFFFFFull)
                return from + std::countr_zero(pairs) / 8;
        }
    }
    for (; end - from >= 2; ++from)
        if (from[0] == ' ' && from[1] == ' ')
            return from;
    return end;
}
const char* SkipBlanks(const char* from, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - from >= 8; from += 8)
            if (const quint64 others = ~BlankBytes(Word(from)) & 0x8080808080808080ull)
                return from + std::countr_zero(others) / 8;
    }
    while (from < end && *from == ' ')
        ++from;
    return from;
}

} // namespace

RBNField RBNLineFields::role(int j) {
    static constexpr Role order[] = {Role::Spotter,       Role::Frequency, Role::Station, Role::Mode,
                                     Role::SignalToNoise, Role::Speed,     Role::Type,    Role::Time};
    if (j <= SignalToNoiseField || !isDigital())
        return j < int(std::size(order)) ? order[j] : Role::Other;
    if (m_digitalRoles.isEmpty()) {
        // Each role is taken by the first field of its form; a second one is just a field.
        const auto first = [this](Role r) {
            return std::find(m_digitalRoles.begin(), m_digitalRoles.end(), r) == m_digitalRoles.end();
        };
        for (int k = 0; k < count(); ++k) {
            const Bytes field = m_fields[k].view();
            Role r = Role::Other;
            if (k <= SignalToNoiseField)
                r = order[k];
            else if (IsTime(field))
                r = first(Role::Time) ? Role::Time : Role::Other;
            else if (IsSpeed(field))
                r = first(Role::Speed) ? Role::Speed : Role::Other;
            else if (!IsLocator(field) && first(Role::Type))
                r = Role::Type;
            m_digitalRoles.append(r);
        }
    }
    return j < m_digitalRoles.size() ? m_digitalRoles[j] : Role::Other;
}

QByteArrayView RBNLineFields::type() {
    for (int j = SignalToNoiseField + 1; j < (isDigital() ? count() : MaxFieldsPerLine); ++j)
        if (role(j) == Role::Type)
            return (*this)[j];
    return {};
}

bool RBNLineFields::isDigital() {
    if (!m_digital)
        m_digital = IsDigitalSkimmerMode((*this)[ModeField]); // the FT8/FT4 feed's lines have no speed field
    return *m_digital;
}

inline QByteArrayView RBNLineFields::next() {
    const char* text = m_text.data();
    const qsizetype at = FindTwoBlanks(text + m_start, text + m_end) - text;
    if (at + 1 >= m_end) {
        const Bytes last = m_text.sliced(m_start, m_end - m_start);
        m_start = -1;
        return last;
    }
    const Bytes piece = m_text.sliced(m_start, at - m_start);
    qsizetype start = at + 2;
    while (m_end > start && text[m_end - 1] == ' ')
        --m_end;
    m_start = SkipBlanks(text + start, text + m_end) - text;
    return piece;
}

inline QByteArrayView RBNLineFields::clean(QByteArrayView piece) {
    // A piece ends before a run of blanks, or at the end of the line, which has none.
    if (piece.data() + piece.size() <= m_firstLineBreak)
        return piece;
    if (!m_storageTaken) {
        // Never more than the line: the views of earlier copies stay valid.
        m_storage.resize(0);
        m_storage.reserve(m_text.size());
        m_storageTaken = true;
    }
    const qsizetype start = m_storage.size();
    for (const char c : piece)
        if (c != '\r' && c != '\n')
            m_storage += c;
    return TrimmedOfBlanks(Bytes(m_storage).sliced(start));
}

void RBNLineFields::cutTo(int j) {
    while (m_count <= j && m_count < MaxFieldsPerLine && m_start >= 0 && !m_text.isEmpty())
        m_fields[m_count++] = Span::of(clean(next()));
}

std::optional<RBNSpotLine> ReadRBNSpotLine(QByteArrayView line, QByteArray& storage) {
    // The line end is left out of the check for control characters, so that a line without any
    // is passed without a closer look.
    qsizetype bodyLength = line.size();
    if (bodyLength > 0 && line[bodyLength - 1] == '\n')
        --bodyLength;
    if (bodyLength > 0 && line[bodyLength - 1] == '\r')
        --bodyLength;
    const Bytes body = line.first(bodyLength);
    Bytes clean = line;
    const char* firstLineBreak = line.data() + bodyLength;
    if (MayHoldControlCharacters(body)) {
        clean = StripControlCharacters(body, storage, true);
        if (clean.data() != body.data()) {
            bodyLength = clean.size();
            storage.append(line.sliced(body.size()));
            clean = storage;
        } else {
            clean = line;
        }
        // A carriage return may stand inside the line as well.
        const void* carriageReturn = bodyLength > 0 ? std::memchr(clean.data(), '\r', bodyLength) : nullptr;
        firstLineBreak = carriageReturn ? static_cast<const char*>(carriageReturn) : clean.data() + bodyLength;
    }
    const char* const end = clean.data() + clean.size();
    const char* const start = SkipBlanks(clean.data(), end);
    if (end - start < RBNSpotMarker.size() || std::memcmp(start, RBNSpotMarker.data(), RBNSpotMarker.size()) != 0)
        return std::nullopt;
    const char* const afterMarker = start + RBNSpotMarker.size();
    const Bytes rest(SkipBlanks(afterMarker, end), end);
    return RBNSpotLine{TrimmedOfBlanks(rest), firstLineBreak};
}

} // namespace tarnlight
