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
using namespace chunks;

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

// Where the first character that is not a blank stands in [from, end), or end.
const char* SkipBlanks(const char* from, const char* end) {
    for (; end - from >= ChunkSize; from += ChunkSize)
        if (const quint32 others = ~BlankMask(from) & WholeChunk)
            return from + std::countr_zero(others);
    while (from < end && *from == ' ')
        ++from;
    return from;
}

// A run of two or more blanks: where it begins, and where the character after it stands.
struct BlankRun {
    const char* begin;
    const char* end;
};

// The first run of two or more blanks in [from, end); {end, end} when there is none.
BlankRun FindBlankRun(const char* from, const char* end) {
    // Fifteen places a chunk: a run that begins at its last byte is found in the next.
    for (; end - from >= ChunkSize; from += ChunkSize - 1) {
        const quint32 blanks = BlankMask(from);
        if (const quint32 pairs = blanks & (blanks >> 1)) {
            const int first = std::countr_zero(pairs);
            // Most runs end in the chunk they begin in.
            const quint32 after = ~blanks & (WholeChunk << (first + 2)) & WholeChunk;
            return {from + first, after ? from + std::countr_zero(after) : SkipBlanks(from + ChunkSize, end)};
        }
    }
    for (; end - from >= 2; ++from)
        if (from[0] == ' ' && from[1] == ' ')
            return {from, SkipBlanks(from + 2, end)};
    return {end, end};
}

// The blanks of the fewer than 64 bytes from at to end: bit i for the byte at + i.
quint64 ShortBlankBits(const char* at, const char* end) {
    const qsizetype size = end - at;
    quint64 bits = 0;
    qsizetype i = 0;
    for (; i + ChunkSize <= size; i += ChunkSize)
        bits |= quint64(BlankMask(at + i)) << i;
    if (i < size && size >= ChunkSize) // the last chunk overlaps the one before it
        bits |= quint64(BlankMask(at + size - ChunkSize)) << (size - ChunkSize);
    else
        for (; i < size; ++i)
            bits |= quint64(at[i] == ' ') << i;
    return bits;
}

// The blanks of the 64 bytes from at on, or of those up to end when they are fewer.
inline quint64 BlankBits(const char* at, const char* end) {
    if (end - at < 64)
        return ShortBlankBits(at, end);
    return quint64(BlankMask(at)) | quint64(BlankMask(at + 16)) << 16 | quint64(BlankMask(at + 32)) << 32 |
           quint64(BlankMask(at + 48)) << 48;
}

// A line as its fields are read from, with its line end, and where its first line break stands.
struct CleanLine {
    Bytes text;
    const char* firstLineBreak;
};

// A line that may hold control characters anywhere, cleaned into storage if it does.
CleanLine CleanedLine(Bytes line, QByteArray& storage) {
    // The line end is left out of the check for control characters, so that a line without any
    // is passed without a closer look.
    qsizetype bodyLength = line.size();
    if (bodyLength > 0 && line[bodyLength - 1] == '\n')
        --bodyLength;
    if (bodyLength > 0 && line[bodyLength - 1] == '\r')
        --bodyLength;
    const Bytes body = line.first(bodyLength);
    if (!MayHoldControlCharacters(body))
        return {line, line.data() + bodyLength};
    Bytes clean = StripControlCharacters(body, storage, true);
    if (clean.data() != body.data()) {
        bodyLength = clean.size();
        storage.append(line.sliced(body.size()));
        clean = storage;
    } else {
        clean = line;
    }
    // A carriage return may stand inside the line as well.
    const void* carriageReturn = bodyLength > 0 ? std::memchr(clean.data(), '\r', bodyLength) : nullptr;
    return {clean, carriageReturn ? static_cast<const char*>(carriageReturn) : clean.data() + bodyLength};
}

// The spot line a line is when it begins with the marker after blanks.
std::optional<RBNSpotLine> SpotLineAfterMarker(const CleanLine& line) {
    const char* const end = line.text.data() + line.text.size();
    const char* start = line.text.data();
    if (start < end && *start == ' ')
        start = SkipBlanks(start, end);
    if (end - start < RBNSpotMarker.size() || std::memcmp(start, RBNSpotMarker.data(), RBNSpotMarker.size()) != 0)
        return std::nullopt;
    const char* const rest = SkipBlanks(start + RBNSpotMarker.size(), end);
    const char* restEnd = end;
    while (restEnd > rest && restEnd[-1] == ' ')
        --restEnd;
    const quint64 known = restEnd - rest >= 64 ? ~quint64(0) : (quint64(1) << (restEnd - rest)) - 1;
    return RBNSpotLine{Bytes(rest, restEnd), line.firstLineBreak, BlankBits(rest, restEnd), known};
}

} // namespace

std::optional<RBNSpotLine> ReadAnyRBNSpotLine(const char*& at, const char* end, QByteArray& storage) {
    const char* const line = at;
    // Nearly every line is plain text up to its line end, which is then the first byte outside a
    // blank to "~": one look at each byte finds the end and tells that the line is clean.
    const char* const unprintable = FindUnprintable(at, end);
    bool clean = true;
    if (const int lineEnd = LineEndSize(unprintable, end)) {
        at = unprintable + lineEnd;
    } else if (unprintable == end) {
        at = end;
    } else {
        const void* lineFeed = std::memchr(unprintable, '\n', end - unprintable);
        at = lineFeed ? static_cast<const char*>(lineFeed) + 1 : end;
        clean = false;
    }
    const Bytes text(line, at);
    return SpotLineAfterMarker(clean ? CleanLine{text, unprintable} : CleanedLine(text, storage));
}

RBNField RBNLineFields::role(int j) {
    static constexpr Role order[] = {Role::Spotter,       Role::Frequency, Role::Station, Role::Mode,
                                     Role::SignalToNoise, Role::Speed,     Role::Type,    Role::Time};
    if (j <= SignalToNoiseField || !isDigital())
        return j < int(std::size(order)) ? order[j] : Role::Other;
    if (m_digitalRoleCount < 0) {
        m_digitalRoleCount = 0;
        // Each role is taken by the first field of its form; a second one is just a field.
        const auto first = [this](Role r) {
            const Role* const end = m_digitalRoles + m_digitalRoleCount;
            return std::find<const Role*>(m_digitalRoles, end, r) == end;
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
            m_digitalRoles[m_digitalRoleCount++] = r;
        }
    }
    return j < m_digitalRoleCount ? m_digitalRoles[j] : Role::Other;
}

QByteArrayView RBNLineFields::type() {
    if (!isDigital())
        return (*this)[TypeField];
    for (int j = SignalToNoiseField + 1; j < count(); ++j)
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
    const char* const text = m_text;
    const char* const end = m_textEnd;
    const BlankRun run = FindBlankRun(text + m_start, end);
    const Bytes piece(text + m_start, run.begin);
    m_start = run.begin == end ? -1 : run.end - text;
    return piece;
}

inline QByteArrayView RBNLineFields::clean(QByteArrayView piece) {
    // A piece ends before a run of blanks, or at the end of the line, which has none.
    if (piece.data() + piece.size() <= m_firstLineBreak)
        return piece;
    if (!m_storageTaken) {
        // Never more than the line: the views of earlier copies stay valid.
        m_storage.resize(0);
        m_storage.reserve(m_textEnd - m_text);
        m_storageTaken = true;
    }
    const qsizetype start = m_storage.size();
    for (const char c : piece)
        if (c != '\r' && c != '\n')
            m_storage += c;
    return TrimmedOfBlanks(Bytes(m_storage).sliced(start));
}

inline bool RBNLineFields::cutInWindow(int last) {
    const char* const text = m_text;
    const char* const end = m_textEnd;
    const char* const from = text + m_start;
    const quint64 blanks = BlankBits(from, end);
    // A field ends where two blanks follow a character that is none, the next begins at the first
    // character after them that is none: the two alternate, the field from m_start on ending first.
    quint64 ends = blanks & (blanks >> 1) & ~(blanks << 1);
    quint64 starts = ~blanks & (blanks << 1) & (blanks << 2);
    const int before = m_count;
    int count = before;
    int start = 0; // counted from m_start
    // Every field that ends in the window is cut with the one asked for: the mode and the type a
    // line is tested for lie in one window. The line's last field, which holds its line end and is
    // copied without it, waits to be asked for.
    for (; count < MaxFieldsPerLine && ends; ends &= ends - 1) {
        m_fields[count++] = Span::of(clean(Bytes(from + start, from + std::countr_zero(ends))));
        if (!starts) { // the run of blanks goes on past the window
            m_start = SkipBlanks(std::min(from + 64, end), end) - text;
            m_count = count;
            return true;
        }
        start = std::countr_zero(starts);
        starts &= starts - 1;
    }
    if (count <= last && end - from <= 64) { // what is left of the line is its last field
        m_fields[count++] = Span::of(clean(Bytes(from + start, end)));
        m_start = -1;
    } else {
        m_start += start;
    }
    m_count = count;
    return count > before;
}

void RBNLineFields::cutTo(int j) {
    const int last = std::min(j, MaxFieldsPerLine - 1);
    while (m_count <= last && m_start >= 0)
        if (!cutInWindow(last))
            m_fields[m_count++] = Span::of(clean(next()));
}

} // namespace tarnlight
