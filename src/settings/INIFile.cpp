// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/INIFile.h"

#include "util/PathHelpers.h"
#include "util/StringHelpers.h"
#include "util/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>

namespace tarnlight {

namespace {

// How much of a line is parsed. A longer line is passed over (or copied) in pieces, so a file of
// junk without line breaks never has to fit in memory; a key and the start of its value always
// lie well within this.
constexpr qint64 LineHeadLimit = 64 * 1024;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool SameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QByteArray LineEnd(const QByteArray& bytes) {
    if (bytes.endsWith("\r\n"))
        return "\r\n";
    return bytes.endsWith('\n') ? "\n" : "";
}

// One line of the file as parsed from its head.
struct INILine {
    enum Kind { Other, Blank, Section, Key };
    Kind kind = Other;
    QString text;             // the line without its line end
    QString name;             // the section or key name
    QString value;            // Key lines: the value, trimmed
    qsizetype valueStart = 0; // Key lines: where the value begins in text
};

// How many bytes at the end of a piece cut from a longer line belong to a UTF-8 character that the
// cut split (0 to 3).
qsizetype SplitCharacterBytes(const QByteArray& piece) {
    for (qsizetype back = 1; back <= 3 && back <= piece.size(); ++back) {
        const auto byte = static_cast<uchar>(piece.at(piece.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: its character started further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// Parses a line from its head; wholeLine is false when the head is only the first piece of a
// longer line, whose cut may have split a character.
INILine ParseLine(const QByteArray& head, bool wholeLine, QStringDecoder& utf8) {
    const QByteArray bytes = head.chopped(wholeLine ? LineEnd(head).size() : SplitCharacterBytes(head));
    INILine line;
    line.text = utf8(bytes);
    if (utf8.hasError()) {
        utf8.resetState();
        line.text = QString::fromLatin1(bytes);
    }
    const QString trimmed = TrimBlanks(line.text);
    if (trimmed.isEmpty()) {
        line.kind = INILine::Blank;
    } else if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = INILine::Section;
            line.name = TrimBlanks(trimmed.mid(1, close - 1));
        }
    } else if (!trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
        const qsizetype equals = line.text.indexOf(u'=');
        if (equals >= 0) {
            line.kind = INILine::Key;
            line.name = TrimBlanks(line.text.left(equals));
            line.valueStart = equals + 1;
            while (line.valueStart < line.text.size() && IsBlank(line.text.at(line.valueStart)))
                ++line.valueStart;
            // A stray carriage return (an old line end, or a file cut after one) is no part of a
            // value, which is always one line.
            line.value = TrimBlanks(OneLine(line.text.mid(line.valueStart)));
        }
    }
    return line;
}

// A name folded for comparison without regard to case, as UTF-8 bytes.
QByteArray FoldedBytes(const QString& name) {
    return name.toCaseFolded().toUtf8();
}

// A hash of folded name bytes (ASCII letters are folded here), continuing from seed; a section's
// hash seeds the hashes of its keys.
constexpr quint64 HashSeed = 14695981039346656037ULL;
quint64 FoldedHash(QByteArrayView bytes, quint64 seed = HashSeed) {
    quint64 hash = seed;
    for (const char byte : bytes) {
        hash ^= static_cast<uchar>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}
// The seed of the key hashes of a section: a key's hash tells its section too.
quint64 KeySeed(quint64 sectionHash) {
    return FoldedHash("\n", sectionHash);
}

QByteArrayView TrimmedBlanks(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && (bytes[begin] == ' ' || bytes[begin] == '\t'))
        ++begin;
    while (end > begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        --end;
    return bytes.sliced(begin, end - begin);
}

// What kind a line is and, for a key or a section, the hash of its folded name (see FoldedHash),
// as ParseLine would find them, but without decoding a line of plain ASCII.
struct LineShape {
    INILine::Kind kind = INILine::Other;
    quint64 nameHash = 0;
};

// Key names are hashed from keySeed (KeySeed of their section's hash).
LineShape ShapeOf(const QByteArray& head, bool wholeLine, QStringDecoder& utf8, quint64 keySeed) {
    const QByteArrayView bytes(head.constData(), head.size() - (wholeLine ? LineEnd(head).size() : SplitCharacterBytes(head)));
    if (std::any_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<uchar>(byte) >= 0x80; })) {
        const INILine line = ParseLine(head, wholeLine, utf8);
        return {line.kind, FoldedHash(FoldedBytes(line.name), line.kind == INILine::Key ? keySeed : HashSeed)};
    }
    const QByteArrayView trimmed = TrimmedBlanks(bytes);
    if (trimmed.isEmpty())
        return {INILine::Blank};
    if (trimmed.front() == '[') {
        const qsizetype close = trimmed.indexOf(']');
        if (close <= 0)
            return {};
        return {INILine::Section, FoldedHash(TrimmedBlanks(trimmed.sliced(1, close - 1)))};
    }
    if (trimmed.front() == ';' || trimmed.front() == '#')
        return {};
    const qsizetype equals = bytes.indexOf('=');
    if (equals < 0)
        return {};
    return {INILine::Key, FoldedHash(TrimmedBlanks(bytes.first(equals)), keySeed)};
}

// The head of the line at offset in the bytes, as LineReader gives it (without a copy); next is
// where the following line starts, wholeLine whether the head is the whole line.
QByteArray HeadAt(const QByteArray& bytes, qsizetype offset, bool& wholeLine, qsizetype& next) {
    const char* start = bytes.constData() + offset;
    const qsizetype left = bytes.size() - offset;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', size_t(left)));
    const qsizetype lineLength = feed ? feed - start + 1 : left;
    next = offset + lineLength;
    const qsizetype headLength = std::min(lineLength, LineHeadLimit - 1);
    wholeLine = headLength == lineLength;
    return QByteArray::fromRawData(start, headLength);
}

// Reads a file line by line: the head of each line, and on request the rest of a long one.
class LineReader {
public:
    explicit LineReader(QIODevice& file) : m_file(file), m_buffer(LineHeadLimit, Qt::Uninitialized) {}

    bool next(QByteArray& head) {
        if (!m_file.isOpen() || m_file.atEnd())
            return false;
        head = readPiece();
        m_complete = isLast(head);
        return !head.isEmpty();
    }

    bool complete() const { return m_complete; }

    // Hands each remaining piece of the current line to sink; returns the last piece.
    template <typename Sink> QByteArray rest(Sink sink) {
        QByteArray piece;
        while (!m_complete) {
            piece = readPiece();
            sink(piece);
            m_complete = piece.isEmpty() || isLast(piece);
        }
        return piece;
    }

private:
    bool isLast(const QByteArray& piece) const { return piece.endsWith('\n') || m_file.atEnd(); }

    // Up to the next line feed, at most LineHeadLimit - 1 bytes. Pieces are read into one buffer
    // that is kept, so a file of many short lines costs no allocation of the limit's size per line.
    QByteArray readPiece() {
        const qint64 length = m_file.readLine(m_buffer.data(), m_buffer.size());
        return length > 0 ? QByteArray(m_buffer.constData(), length) : QByteArray();
    }

    QIODevice& m_file;
    QByteArray m_buffer;
    bool m_complete = true;
};

// Hands each key line of every section of that name (a section may appear more than once) to
// visit, in file order, until visit returns false.
template <typename Visit> void VisitSectionKeys(QIODevice& file, const QString& sectionName, Visit visit) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    LineReader reader(file);
    QByteArray head;
    bool inSection = false;
    while (reader.next(head)) {
        const INILine line = ParseLine(head, reader.complete(), utf8);
        reader.rest([](const QByteArray&) {});
        if (line.kind == INILine::Section)
            inSection = SameName(line.name, sectionName);
        else if (inSection && line.kind == INILine::Key && !visit(line))
            return;
    }
}

// Reads the file from its start up to the first line of the key within a section of that name;
// false when there is none.
bool FindValue(QIODevice& file, const QString& sectionName, const QString& keyName, QString& value) {
    bool found = false;
    VisitSectionKeys(file, sectionName, [&](const INILine& line) {
        found = SameName(line.name, keyName);
        if (found)
            value = line.value;
        return !found;
    });
    return found;
}

QString CutToLimit(const QString& value) {
    if (value.size() <= MaxINIValueLength)
        return value;
    // Never split a character made of two UTF-16 units.
    return value.left(value.at(MaxINIValueLength - 1).isHighSurrogate() ? MaxINIValueLength - 1 : MaxINIValueLength);
}

// Whether the names can be stored so that they read back: not empty after trimming, no line
// break, no "]" in the section, and a key that would not read as "=", a section or a comment.
bool IsStorable(const QString& section, const QString& key) {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    const auto hasLineBreak = [](const QString& name) { return name.contains(u'\r') || name.contains(u'\n'); };
    return !sectionName.isEmpty() && !keyName.isEmpty() && !hasLineBreak(sectionName) && !hasLineBreak(keyName) &&
           !sectionName.contains(u']') && !keyName.contains(u'=') && !keyName.startsWith(u'[') &&
           !keyName.startsWith(u';') && !keyName.startsWith(u'#');
}

QString FoldedName(const QString& name) {
    return name.toCaseFolded();
}

// The values to store, once per section and key: the name of its first write (a new key is
// written under that name) and the value of its last. Sections and their keys keep the order of
// their first write, which is the order new ones are added in.
class PendingValues {
public:
    struct Key {
        QString name;
        QByteArray value;
        bool present = false; // the file has the key already: it is replaced where it stands
        bool stored = false;
    };
    struct Section {
        QString name;
        QList<Key> keys;
        QHash<QString, qsizetype> index; // folded key name -> place in keys
        QHash<quint64, qsizetype> byHash; // key hash (KeySeed of the section's hash) -> place in keys
        quint64 keySeed = 0;
        bool seen = false; // the file has the section
    };

    explicit PendingValues(const QList<INIValue>& values) {
        for (const INIValue& entry : values) {
            Section& section = sectionNamed(entry.section);
            const QString keyName = FoldedName(entry.key);
            auto place = section.index.constFind(keyName);
            if (place == section.index.constEnd()) {
                place = section.index.insert(keyName, section.keys.size());
                section.keys.append({entry.key, {}});
            }
            section.keys[*place].value = OneLine(entry.value).toUtf8();
        }
        for (Section& section : m_sections) {
            section.keySeed = KeySeed(FoldedHash(FoldedBytes(section.name)));
            for (qsizetype i = 0; i < section.keys.size(); ++i)
                section.byHash.insert(FoldedHash(FoldedBytes(section.keys.at(i).name), section.keySeed), i);
        }
    }

    // The key of the section that a key line's shape may name; its name is still to be compared.
    static Key* Candidate(Section* section, const LineShape& shape) {
        if (!section || shape.kind != INILine::Key)
            return nullptr;
        const auto place = section->byHash.constFind(shape.nameHash);
        return place == section->byHash.constEnd() ? nullptr : &section->keys[*place];
    }

    // The section of that name, or nullptr when nothing is stored in it.
    Section* find(const QString& name) {
        const auto place = m_index.constFind(FoldedName(name));
        return place == m_index.constEnd() ? nullptr : &m_sections[*place];
    }
    Key* find(Section* section, const QString& keyName) {
        if (!section)
            return nullptr;
        const auto place = section->index.constFind(FoldedName(keyName));
        return place == section->index.constEnd() ? nullptr : &section->keys[*place];
    }
    QList<Section>& sections() { return m_sections; }

    // Whether the section still has keys that the file lacks.
    static bool HasNewKeys(const Section* section) {
        return section && std::any_of(section->keys.cbegin(), section->keys.cend(),
                                      [](const Key& key) { return !key.present && !key.stored; });
    }

private:
    Section& sectionNamed(const QString& name) {
        const QString folded = FoldedName(name);
        auto place = m_index.constFind(folded);
        if (place == m_index.constEnd()) {
            place = m_index.insert(folded, m_sections.size());
            m_sections.append({name, {}, {}, {}, 0, false});
        }
        return m_sections[*place];
    }

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_index;
};

// Marks the keys and sections the file has already.
void FindPresentKeys(QIODevice& source, PendingValues& pending) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    LineReader reader(source);
    QByteArray head;
    PendingValues::Section* section = nullptr;
    while (reader.next(head)) {
        const bool wholeLine = reader.complete();
        reader.rest([](const QByteArray&) {});
        const LineShape shape = ShapeOf(head, wholeLine, utf8, section ? section->keySeed : HashSeed);
        if (shape.kind == INILine::Section) {
            section = pending.find(ParseLine(head, wholeLine, utf8).name);
            if (section)
                section->seen = true;
        } else if (PendingValues::Key* key = PendingValues::Candidate(section, shape)) {
            if (SameName(ParseLine(head, wholeLine, utf8).name, key->name))
                key->present = true;
        }
    }
}

// Copies source (which may be closed: no file yet) to target with the values stored: everything
// read is copied unchanged, except the first line of each key stored, which gets its new value.
// A key the file lacks goes to the end of the first appearance of its section, before the blank
// lines that end it; a section the file lacks goes to the end. New lines take the line end the
// source already uses. False when the source cannot be read again from its start.
bool StoreValues(QIODevice& source, QByteArray& target, PendingValues& pending) {
    if (source.isOpen()) {
        FindPresentKeys(source, pending);
        if (!source.seek(0))
            return false;
    }

    QByteArray eol;
    char lastByte = '\n';
    bool lastLineBlank = true;
    const auto put = [&](const QByteArray& bytes) {
        if (bytes.isEmpty())
            return;
        target += bytes;
        lastByte = bytes.back();
        if (eol.isEmpty() && !LineEnd(bytes).isEmpty())
            eol = LineEnd(bytes);
    };
    const auto lineEnd = [&]() { return eol.isEmpty() ? QByteArray("\r\n") : eol; };
    const auto endLastLine = [&]() {
        if (lastByte != '\n')
            put(lineEnd());
    };
    const auto putNewKeys = [&](PendingValues::Section& section) {
        for (PendingValues::Key& key : section.keys) {
            if (key.present || key.stored)
                continue;
            put(key.name.toUtf8() + '=' + key.value + lineEnd());
            key.stored = true;
        }
    };

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    LineReader reader(source);
    QByteArray head;
    QByteArray heldBlankLines; // blank lines at the end of the section, kept after its new keys
    PendingValues::Section* section = nullptr;
    while (reader.next(head)) {
        // Only the lines that change, and section headers, are read as text.
        const LineShape shape = ShapeOf(head, reader.complete(), utf8, section ? section->keySeed : HashSeed);
        const bool insertHere = PendingValues::HasNewKeys(section);
        PendingValues::Key* key = PendingValues::Candidate(section, shape);
        INILine line;
        line.kind = shape.kind;
        if (key || shape.kind == INILine::Section)
            line = ParseLine(head, reader.complete(), utf8);
        if (key && !key->stored && SameName(line.name, key->name)) {
            put(heldBlankLines);
            heldBlankLines.clear();
            const QByteArray end = LineEnd(reader.complete() ? head : reader.rest([](const QByteArray&) {}));
            put(line.text.left(line.valueStart).toUtf8() + key->value + end);
            key->stored = true;
            lastLineBlank = false;
            continue;
        }
        if (insertHere && line.kind == INILine::Blank && reader.complete() && head.endsWith('\n')) {
            heldBlankLines += head;
            continue;
        }
        if (line.kind == INILine::Section) {
            if (insertHere)
                putNewKeys(*section);
            section = pending.find(line.name);
        }
        put(heldBlankLines);
        heldBlankLines.clear();
        put(head);
        reader.rest(put);
        lastLineBlank = line.kind == INILine::Blank;
    }
    if (PendingValues::HasNewKeys(section)) {
        endLastLine();
        putNewKeys(*section);
        lastLineBlank = false;
    }
    put(heldBlankLines);
    if (!heldBlankLines.isEmpty())
        lastLineBlank = true;
    for (PendingValues::Section& added : pending.sections()) {
        if (added.seen || !PendingValues::HasNewKeys(&added))
            continue;
        endLastLine();
        if (!lastLineBlank)
            put(lineEnd());
        put('[' + added.name.toUtf8() + ']' + lineEnd());
        putNewKeys(added);
        lastLineBlank = false;
    }
    return true;
}

} // namespace

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin)))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString ReadINIValue(const QString& path, const QString& section, const QString& key) {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    if (path.isEmpty() || sectionName.isEmpty() || keyName.isEmpty())
        return QString();
    QFile file(path);
    QString value;
    if (!file.open(QIODevice::ReadOnly) || !FindValue(file, sectionName, keyName, value))
        return QString();
    return CutToLimit(value);
}

QHash<QString, QString> ReadINISection(const QString& path, const QString& section) {
    QHash<QString, QString> values;
    const QString sectionName = TrimBlanks(section);
    QFile file(path);
    if (path.isEmpty() || sectionName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return values;
    VisitSectionKeys(file, sectionName, [&values](const INILine& line) {
        const QString name = line.name.toCaseFolded();
        if (!name.isEmpty() && !values.contains(name))
            values.insert(name, CutToLimit(line.value));
        return true;
    });
    return values;
}

INIFileValues::INIFileValues(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    m_bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_bytes.clear();
        return;
    }
    // Every key line is noted by the hash of its section's and its own folded name; the names are
    // compared only for the few keys asked for.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    std::optional<qsizetype> section;
    quint64 keySeed = 0;
    for (qsizetype offset = 0, next = 0; offset < m_bytes.size(); offset = next) {
        bool wholeLine = true;
        const QByteArray head = HeadAt(m_bytes, offset, wholeLine, next);
        const LineShape shape = ShapeOf(head, wholeLine, utf8, keySeed);
        if (shape.kind == INILine::Section) {
            const bool named = !ParseLine(head, wholeLine, utf8).name.isEmpty();
            section = named ? std::optional(offset) : std::nullopt;
            keySeed = KeySeed(shape.nameHash);
        } else if (section && shape.kind == INILine::Key) {
            m_entries.append({shape.nameHash, offset, *section});
        }
    }
    // By hash, and within a hash in file order: the first line of a key is the one that counts,
    // also across repeats of its section.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
    });
}

QString INIFileValues::value(const QString& section, const QString& key) const {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return QString();
    const quint64 hash = FoldedHash(FoldedBytes(keyName), KeySeed(FoldedHash(FoldedBytes(sectionName))));
    const auto first = std::lower_bound(m_entries.cbegin(), m_entries.cend(), hash,
                                        [](const Entry& entry, quint64 wanted) { return entry.hash < wanted; });
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const auto lineAt = [&](qsizetype offset) {
        bool wholeLine = true;
        qsizetype next = 0;
        const QByteArray head = HeadAt(m_bytes, offset, wholeLine, next);
        return ParseLine(head, wholeLine, utf8);
    };
    for (auto entry = first; entry != m_entries.cend() && entry->hash == hash; ++entry) {
        const INILine line = lineAt(entry->line);
        if (SameName(line.name, keyName) && SameName(lineAt(entry->section).name, sectionName))
            return CutToLimit(line.value);
    }
    return QString();
}

bool WriteINIValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    return IsStorable(section, key) && WriteINIValues(path, {{section, key, value}});
}

bool WriteINIValues(const QString& path, const QList<INIValue>& values, QString* failureReason) {
    const auto fail = [failureReason](const QString& reason) {
        if (failureReason)
            *failureReason = reason;
        return false;
    };
    QList<INIValue> storable;
    for (const INIValue& entry : values) {
        if (IsStorable(entry.section, entry.key))
            storable.append({TrimBlanks(entry.section), TrimBlanks(entry.key), entry.value});
    }
    if (storable.isEmpty())
        return true;
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("not a file"));
    if (info.exists() && IsReadOnlyFile(path))
        return fail(QStringLiteral("the file is read-only"));
    // The file is read once and written once, however many values are stored.
    QFile file(path);
    if (info.exists() && !file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QByteArray text;
    PendingValues pending(storable);
    if (!StoreValues(file, text, pending) || file.error() != QFileDevice::NoError)
        return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                         : QStringLiteral("the file could not be read"));
    file.close();
    QString reason;
    return WriteFileAtomically(path, text, &reason) || fail(reason);
}

namespace {

// The last of the pending values under the section and key, when there is one.
const INIValue* PendingValue(const QString& section, const QString& key, const QList<INIValue>& pending) {
    for (auto entry = pending.crbegin(); entry != pending.crend(); ++entry) {
        if (IsStorable(entry->section, entry->key) && SameName(TrimBlanks(entry->section), TrimBlanks(section)) &&
            SameName(TrimBlanks(entry->key), TrimBlanks(key)))
            return &*entry;
    }
    return nullptr;
}

QString PendingText(const INIValue& entry) {
    return CutToLimit(TrimBlanks(OneLine(entry.value)));
}

} // namespace

QString ReadINIValue(const QString& path, const QString& section, const QString& key, const QList<INIValue>& pending) {
    const INIValue* entry = PendingValue(section, key, pending);
    return entry ? PendingText(*entry) : ReadINIValue(path, section, key);
}

QString ReadINIValue(const INIFileValues& file, const QString& section, const QString& key,
                     const QList<INIValue>& pending) {
    const INIValue* entry = PendingValue(section, key, pending);
    return entry ? PendingText(*entry) : file.value(section, key);
}

} // namespace tarnlight
