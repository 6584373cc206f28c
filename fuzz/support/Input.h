// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace tarnlight::fuzz {

// One input of a fuzz target. Creating it empties the application folder (TARNLIGHT_FOLDER, a
// temporary folder made with a Qt application object on first use), so every input starts from
// the same files. When it ends, the process must not have written anything outside that folder: a
// file left in the working folder or beside the application folder aborts, and the fuzzer keeps
// the input.
class Input {
public:
    Input(const uint8_t* data, size_t size);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const QByteArray& bytes() const { return m_bytes; }
    // The bytes as text, read as a downloaded page is: UTF-8, or Latin-1 when they are not.
    QString text() const;
    // Writes the bytes as a file of that name in the application folder; returns its path.
    QString writeFile(const QString& name) const;

private:
    QByteArray m_bytes;
};

// The application folder, with a trailing "/".
QString AppFolderPath();

// Starts the known activators file with one station, so a reader that learns activators appends
// to it.
void WriteKnownActivatorsFile();

} // namespace tarnlight::fuzz
