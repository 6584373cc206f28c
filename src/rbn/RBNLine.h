// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rbn/ByteChunks.h"
#include "rbn/RBNText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <bit>
#include <cstring>
#include <optional>

namespace tarnlight {

// A spot line of the RBN stream, once its control characters are gone: what follows "DX de" at
// its start (after blanks), trimmed of blanks, and where its first carriage return or line feed
// stands (the end of the piece when there is none), and the blanks of its first bytes, up to 64 of
// them (bit i for the byte piece[i]), with the bytes that were looked at for them (bit i set for
// piece[i]; the others' bits are clear). Bits past the piece's end say nothing. The bytes are the
// line's own or storage's.
struct RBNSpotLine {
    QByteArrayView piece;
    const char* firstLineBreak = nullptr;
    quint64 blanks = 0;
    quint64 blanksKnown = 0;
};

// Reads the next line of the stream (one character per byte) from at up to and with its first line
// feed, or up to end when there is none, and moves at past it. Returns the spot line it is; nothing
// for any other line. A line with control characters is cleaned into storage.
std::optional<RBNSpotLine> ReadAnyRBNSpotLine(const char*& at, const char* end, QByteArray& storage);
// The same for every line; the common one is read here, where its caller's loop sees it.
inline std::optional<RBNSpotLine> ReadRBNSpotLine(const char*& at, const char* end, QByteArray& storage) {
    using namespace chunks;
    // The common line is clean, begins with the marker and is followed by enough of the stream that
    // its first 64 bytes are looked at together: whether they are printable, and their blanks,
    // which give the piece's first fields.
    if (end - at < 64 || *at == ' ')
        return ReadAnyRBNSpotLine(at, end, storage);
    const char* const line = at;
    quint64 blanks = 0;
    for (int i = 0; i < 64; i += ChunkSize)
        blanks |= quint64(BlankMask(line + i)) << i;
    const char* const unprintable = AllPrintable(line) ? FindUnprintable(line + 64, end) : FindUnprintable(line, end);
    const int lineEnd = LineEndSize(unprintable, end);
    // The marker's blanks lie among the bytes looked at when one of them is none.
    const int offset = int(RBNSpotMarker.size()) + std::countr_one(blanks >> RBNSpotMarker.size());
    if (!lineEnd || offset == 64)
        return ReadAnyRBNSpotLine(at, end, storage);
    at = unprintable + lineEnd;
    // A line shorter than the marker ends inside it, and its line end is none of the marker's bytes.
    if (std::memcmp(line, RBNSpotMarker.data(), RBNSpotMarker.size()) != 0)
        return std::nullopt;
    // The piece ends with its line end, which is no blank, and the bytes after it stand beyond.
    return RBNSpotLine{QByteArrayView(line + offset, at), unprintable, blanks >> offset, ~quint64(0) >> offset};
}

// Whether the text is the given upper-case ASCII text in any case.
bool EqualsIgnoringAsciiCase(QByteArrayView text, QByteArrayView upper);

// What a field of a spot line is.
enum class RBNField : char { Spotter, Frequency, Station, Mode, SignalToNoise, Speed, Type, Time, Other };

// The fields of a spot line, as views into the line, cut at runs of two or more blanks as far as
// they are asked for; each is without carriage returns and line feeds and trimmed of blanks. On
// the CW/RTTY feed the fields stand in a fixed order: spotter, frequency, station, mode, S/N,
// speed, type, time. The FT8/FT4 feed's lines (mode FT8 or FT4) have no speed field: after the
// S/N come a speed, a locator, the type and the time, each perhaps missing and each known by its
// form but the type, the first field that is none of the others. Copies of fields that held a
// line break are made in storage, which outlives the fields.
class RBNLineFields {
public:
    static constexpr int MaxFieldsPerLine = 51;
    // Where the fields stand on a CW/RTTY line.
    static constexpr int FrequencyField = 1;
    static constexpr int StationField = 2;
    static constexpr int ModeField = 3;
    static constexpr int SignalToNoiseField = 4;
    static constexpr int TypeField = 6;

    explicit RBNLineFields(const RBNSpotLine& line, QByteArray& storage)
        : m_text(line.piece.data()), m_textEnd(line.piece.data() + line.piece.size()),
          m_start(line.piece.isEmpty() ? -1 : 0), m_firstLineBreak(line.firstLineBreak), m_storage(storage) {
        if (m_start == 0)
            cutLeadingFields(line.blanks, line.blanksKnown);
    }

    QByteArrayView operator[](int j) {
        if (j >= m_count)
            cutTo(j);
        return j < m_count ? m_fields[j].view() : QByteArrayView();
    }
    int count() {
        cutTo(MaxFieldsPerLine - 1);
        return m_count;
    }
    RBNField role(int j);
    // The type field, empty when the line has none.
    QByteArrayView type();

private:
    bool isDigital();
    void cutTo(int j);
    // Cuts the spotter, frequency and station fields at once from the blanks of the line's first
    // bytes, when they, the run of blanks after them and the start of the next field lie among the
    // bytes looked at, before the first line break. The station is all a line needs when most are
    // dropped for it.
    void cutLeadingFields(quint64 blanks, quint64 known) {
        // As in cutInWindow: ends and starts of fields alternate, the first field beginning the line.
        // A start is sure among the bytes looked at, and so is each end before it.
        quint64 ends = blanks & (blanks >> 1) & ~(blanks << 1);
        quint64 starts = ~blanks & (blanks << 1) & (blanks << 2) & known;
        const char* const text = m_text;
        const int spotterEnd = std::countr_zero(ends);
        ends &= ends - 1;
        const int frequencyEnd = std::countr_zero(ends);
        ends &= ends - 1;
        const int stationEnd = std::countr_zero(ends);
        const int frequencyStart = std::countr_zero(starts);
        starts &= starts - 1;
        const int stationStart = std::countr_zero(starts);
        starts &= starts - 1;
        if (!starts || text + stationEnd > m_firstLineBreak)
            return;
        m_fields[0] = {text, spotterEnd};
        m_fields[1] = {text + frequencyStart, frequencyEnd - frequencyStart};
        m_fields[2] = {text + stationStart, stationEnd - stationStart};
        m_count = 3;
        m_start = std::countr_zero(starts);
    }
    // Cuts the fields that end, with the run of blanks after them, in the 64 bytes from the next one
    // on, and the line's last field when it lies there and is numbered last or less; false when
    // none is cut.
    bool cutInWindow(int last);
    // The next piece up to a run of blanks; what is left begins after the run.
    QByteArrayView next();
    // A piece that reaches the first line break of the line loses its line breaks in a copy made
    // in the storage; every other piece is a view of the line.
    QByteArrayView clean(QByteArrayView piece);

    // A field, left unset until it is cut.
    struct Span {
        const char* data;
        qsizetype size;
        static Span of(QByteArrayView bytes) { return {bytes.data(), bytes.size()}; }
        QByteArrayView view() const { return QByteArrayView(data, size); }
    };

    // The piece cut into fields, from m_text to m_textEnd: each pointer is read by itself from the
    // line just read, which is written a pointer at a time; a copy of the whole view at once would
    // wait for both writes.
    const char* m_text;
    const char* m_textEnd;
    // The rest is m_text from m_start on, -1 once the last piece is cut; as the line is trimmed of
    // blanks, the rest begins and ends with a character that is not a blank.
    qsizetype m_start;
    const char* m_firstLineBreak;
    Span m_fields[MaxFieldsPerLine];
    int m_count = 0;
    QByteArray& m_storage;
    bool m_storageTaken = false;
    std::optional<bool> m_digital;
    // The roles of the FT8/FT4 feed's fields, -1 until they are worked out.
    RBNField m_digitalRoles[MaxFieldsPerLine];
    int m_digitalRoleCount = -1;
};

} // namespace tarnlight
