#include "settings/INIFile.h"

#include "util/PathHelpers.h"
#include "util/StringHelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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

// Copies source (which may be closed: no file yet) to target with the value stored under the
// key: everything read is copied unchanged, except the key's own line; new lines take the line
// end the source already uses. The names are trimmed and storable. False when the source cannot
// be read again from its start.
bool StoreValue(QIODevice& source, QIODevice& target, const INIValue& entry) {
    const QString& sectionName = entry.section;
    const QString& keyName = entry.key;
    // A key already present in a later repeat of the section is replaced there; only a key that
    // is nowhere goes to the end of the section's first appearance.
    QString unused;
    const bool present = source.isOpen() && FindValue(source, sectionName, keyName, unused);
    if (source.isOpen() && !source.seek(0))
        return false;
    const QByteArray valueBytes = OneLine(entry.value).toUtf8();

    QByteArray eol;
    char lastByte = '\n';
    bool lastLineBlank = true;
    const auto put = [&](const QByteArray& bytes) {
        if (bytes.isEmpty())
            return;
        target.write(bytes);
        lastByte = bytes.back();
        if (eol.isEmpty() && !LineEnd(bytes).isEmpty())
            eol = LineEnd(bytes);
    };
    const auto lineEnd = [&]() { return eol.isEmpty() ? QByteArray("\r\n") : eol; };
    const auto endLastLine = [&]() {
        if (lastByte != '\n')
            put(lineEnd());
    };

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    LineReader reader(source);
    QByteArray head;
    QByteArray heldBlankLines; // blank lines at the end of the section, kept after a new key
    bool inSection = false;
    bool stored = false;
    while (reader.next(head)) {
        const INILine line = ParseLine(head, reader.complete(), utf8);
        const bool open = inSection && !stored;
        const bool insertHere = open && !present;
        if (open && line.kind == INILine::Key && SameName(line.name, keyName)) {
            put(heldBlankLines);
            heldBlankLines.clear();
            const QByteArray end = LineEnd(reader.complete() ? head : reader.rest([](const QByteArray&) {}));
            put(line.text.left(line.valueStart).toUtf8() + valueBytes + end);
            stored = true;
            lastLineBlank = false;
            continue;
        }
        if (insertHere && line.kind == INILine::Blank && reader.complete() && head.endsWith('\n')) {
            heldBlankLines += head;
            continue;
        }
        if (line.kind == INILine::Section) {
            if (insertHere) {
                put(keyName.toUtf8() + '=' + valueBytes + lineEnd());
                stored = true;
            }
            inSection = SameName(line.name, sectionName);
        }
        put(heldBlankLines);
        heldBlankLines.clear();
        put(head);
        reader.rest(put);
        lastLineBlank = line.kind == INILine::Blank;
    }
    if (!stored) {
        endLastLine();
        if (!inSection) {
            if (!lastLineBlank)
                put(lineEnd());
            put('[' + sectionName.toUtf8() + ']' + lineEnd());
        }
        put(keyName.toUtf8() + '=' + valueBytes + lineEnd());
        put(heldBlankLines);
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
    QFile file(path);
    if (info.exists() && !file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(target.errorString());
    // Each value is stored into the text left by the one before; only the last pass writes the file.
    QByteArray text;
    for (qsizetype i = 0; i < storable.size(); ++i) {
        QBuffer previous(&text);
        if (i > 0)
            previous.open(QIODevice::ReadOnly);
        QByteArray next;
        QBuffer buffer(&next);
        buffer.open(QIODevice::WriteOnly);
        QIODevice& source = i == 0 ? static_cast<QIODevice&>(file) : previous;
        QIODevice& sink = i == storable.size() - 1 ? static_cast<QIODevice&>(target) : buffer;
        if (!StoreValue(source, sink, storable.at(i)) || file.error() != QFileDevice::NoError)
            return fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                             : QStringLiteral("the file could not be read"));
        previous.close();
        text = std::move(next);
    }
    return target.commit() || fail(target.errorString());
}

QString ReadINIValue(const QString& path, const QString& section, const QString& key, const QList<INIValue>& pending) {
    for (auto entry = pending.crbegin(); entry != pending.crend(); ++entry) {
        if (IsStorable(entry->section, entry->key) && SameName(TrimBlanks(entry->section), TrimBlanks(section)) &&
            SameName(TrimBlanks(entry->key), TrimBlanks(key)))
            return CutToLimit(TrimBlanks(OneLine(entry->value)));
    }
    return ReadINIValue(path, section, key);
}

} // namespace tarnlight
