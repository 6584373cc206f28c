// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace tarnlight {

// INI-style text files: "[Section]" lines, each followed by "key=value" lines. Section and key
// names compare without regard to letter case; blanks around keys, "=" and values do not count.
// A line starting with ";" or "#" is a comment. Files are UTF-8; a line that is not valid UTF-8
// is read as Latin-1, one character per byte.

// The longest value a read returns; longer values come back cut to this many characters.
inline constexpr int MaxINIValueLength = 127;

// The value stored under the key, trimmed of blanks and cut to MaxINIValueLength characters; a
// stray carriage return in it reads as a blank.
// Empty when an argument is empty, when the file, section or key is missing, or on any failure.
QString ReadINIValue(const QString& path, const QString& section, const QString& key);

// Every key of the section with its value, as ReadINIValue gives each, from one read of the file;
// the keys are folded with QString::toCaseFolded(). Empty on the same failures.
QHash<QString, QString> ReadINISection(const QString& path, const QString& section);

// Every value of a file, from one read of it, for a reader of many keys: each reads as
// ReadINIValue would give it at the time of the read.
class INIFileValues {
public:
    INIFileValues() = default;
    explicit INIFileValues(const QString& path);

    QString value(const QString& section, const QString& key) const;

private:
    struct Entry {
        quint64 hash;     // of the folded section and key names
        qsizetype line;    // where the key's line starts in the file
        qsizetype section; // where its section's header starts
    };
    QByteArray m_bytes;
    QList<Entry> m_entries;
};

// Stores the value under the key, replacing an existing value in place and creating the file,
// the section and the key as needed; the rest of the file is kept byte for byte. The file is
// rewritten atomically, so a failure leaves it as it was. False when path, section or key is
// empty, when the name cannot be stored (a line break, "=" in a key or "]" in a section), when
// the file is marked read-only, or when the write fails. Line breaks in a value become blanks.
bool WriteINIValue(const QString& path, const QString& section, const QString& key, const QString& value);

// One value to store under a section and key.
struct INIValue {
    QString section;
    QString key;
    QString value;
};

// Stores the values in order, each as WriteINIValue would, with one read and one atomic rewrite of
// the file;
// a value whose names WriteINIValue would refuse is passed over, and with nothing to store the
// file is not touched. False when the path is empty, when the file is marked read-only, or when
// the write fails; the file is then as it was, and failureReason (when given) says why.
bool WriteINIValues(const QString& path, const QList<INIValue>& values, QString* failureReason = nullptr);

// The value the key will read once the pending values are stored: the last of them under the
// section and key, else the one in the file.
QString ReadINIValue(const QString& path, const QString& section, const QString& key, const QList<INIValue>& pending);
// The same, with the file's values already read.
QString ReadINIValue(const INIFileValues& file, const QString& section, const QString& key,
                     const QList<INIValue>& pending);

// The text without leading and trailing blanks (spaces and tabs).
QString TrimBlanks(const QString& text);

} // namespace tarnlight
