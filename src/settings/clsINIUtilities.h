// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/INIFile.h"

#include <QString>
#include <optional>

namespace tarnlight {

// Typed reads and writes of one INI-style file. A missing file, section or key reads as "",
// False or 0; a failed write leaves the file as it was. Without BeginUpdate every write stores
// at once.
class clsINIUtilities {
public:
    // The full path of the file; the owner sets it once after creating the object.
    QString INIPath;

    // The stored value without leading and trailing blanks.
    QString ReadStringKey(const QString& section, const QString& key) const;
    // True when the value is "TRUE", "YES", "-1" or "1", in any case and with blanks around it.
    bool ReadTrueFalseKey(const QString& section, const QString& key) const;
    // The value's leading number, with "." as the decimal point whatever the locale; 0 when none.
    double ReadNumericKey(const QString& section, const QString& key) const;
    // Stores the value without leading and trailing blanks.
    void WriteStringKey(const QString& section, const QString& key, const QString& value);
    // Stores "True" when the flag is True (-1) or 1, otherwise "False".
    void WriteTrueFalseKey(const QString& section, const QString& key, int flag);
    // A flag as a check box value: 1 when ReadTrueFalseKey would give True, else 0.
    qint16 ReadOldCheckBoxKey(const QString& section, const QString& key) const;
    // A value stored by WriteEncryptedKey; empty when the stored text is shorter than 4 characters.
    QString ReadEncryptedKey(const QString& section, const QString& key) const;
    // Stores the value scrambled: a selector digit, then the scrambled two-digit length, the value
    // and random filler up to the total length (the value's length + 5, at least 40, when not
    // given). Values of more than 99 characters do not fit the length and are not stored.
    void WriteEncryptedKey(const QString& section, const QString& key, const QString& value,
                           std::optional<int> totalLength = std::nullopt);
    // Stores the value rounded to a whole number (halves to even) as plain decimal text.
    void WriteIntegerKey(const QString& section, const QString& key, double value);
    // A number typed into the window, read as the user's locale writes it; empty text stores "0".
    void WriteIntegerKey(const QString& section, const QString& key, const QString& value);

    // Writes made between BeginUpdate() and EndUpdate() are kept in memory and stored with one
    // atomic rewrite of the file by EndUpdate(), which returns false when that store fails (the
    // file is then as it was, and failureReason, when given, says why). Reads during an update see
    // the pending values. A BeginUpdate inside an update changes nothing; writes of an update
    // never ended are not stored.
    void BeginUpdate();
    bool EndUpdate(QString* failureReason = nullptr);

    // Reads the whole file once: later reads answer from what it held then (and from pending
    // values), until a write stores into the file. For a reader of many keys of a large file.
    void ReadWholeFile();

private:
    bool m_updating = false;
    QList<INIValue> m_pending;
    std::optional<INIFileValues> m_file;
};

} // namespace tarnlight
