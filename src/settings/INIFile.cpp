#include "settings/INIFile.h"

#include "util/PathHelpers.h"
#include "util/StringHelpers.h"
#include "util/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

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
        bool seen = false;               // the file has the section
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
            m_sections.append({name, {}, {}, false});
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
        const INILine line = ParseLine(head, reader.complete(), utf8);
        reader.rest([](const QByteArray&) {});
        if (line.kind == INILine::Section) {
            section = pending.find(line.name);
            if (section)
                section->seen = true;
        } else if (line.kind == INILine::Key) {
            if (PendingValues::Key* key = pending.find(section, line.name))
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
        const INILine line = ParseLine(head, reader.complete(), utf8);
        const bool insertHere = PendingValues::HasNewKeys(section);
        PendingValues::Key* key = line.kind == INILine::Key ? pending.find(section, line.name) : nullptr;
        if (key && !key->stored) {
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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    LineReader reader(file);
    QByteArray head;
    QHash<QString, QString>* section = nullptr;
    while (reader.next(head)) {
        const INILine line = ParseLine(head, reader.complete(), utf8);
        reader.rest([](const QByteArray&) {});
        if (line.kind == INILine::Section) {
            section = line.name.isEmpty() ? nullptr : &m_sections[FoldedName(line.name)];
        } else if (section && line.kind == INILine::Key && !line.name.isEmpty()) {
            // The first line of a key is the one that counts, also across repeats of its section.
            const QString name = FoldedName(line.name);
            if (!section->contains(name))
                section->insert(name, line.value);
        }
    }
    if (file.error() != QFileDevice::NoError)
        m_sections.clear();
}

QString INIFileValues::value(const QString& section, const QString& key) const {
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return QString();
    const auto values = m_sections.constFind(FoldedName(sectionName));
    return values == m_sections.constEnd() ? QString() : CutToLimit(values->value(FoldedName(keyName)));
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
