// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarnlight {

// Text from outside (a web page, a file someone edited): UTF-8, or Latin-1 (one character per
// byte) when the bytes are not valid UTF-8. A leading byte order mark is dropped.
QString DecodeText(const QByteArray& bytes);

// The lines of a text, cut at CR LF, LF or a lone CR, without their line ends. A line break at
// the very end gives no empty last line.
QStringList SplitLines(const QString& text);

// Reads a whole text file (see DecodeText); false, with the reason in errorText, when it cannot be
// opened or read.
bool ReadTextFile(const QString& path, QString& text, QString& errorText);

// Replaces a file with the bytes in one step: until the new content is complete on disk, the old
// file stays as it was. Every write is checked, so a full disk or a size limit leaves the old file
// in place rather than an empty or cut one. False, with the reason in failureReason (when given),
// when the file cannot be written: also when it is marked read-only, and when its path is a
// symbolic link (a link planted there would send the text elsewhere).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* failureReason = nullptr);
// The same for a text, written as UTF-8.
bool WriteTextFileAtomically(const QString& path, const QString& text, QString* failureReason = nullptr);

// Appends the bytes at the end of a file, creating it when it is missing, and never through a
// symbolic link at its path. A write that fails part of the way is taken back, so the file never
// ends in a cut line that later appends would follow. False, with the reason in failureReason
// (when given), when nothing was appended: a read-only file included.
bool AppendToFile(const QString& path, const QByteArray& bytes, QString* failureReason = nullptr);

// Appends the lines (UTF-8) to a file, but only when the file is already there: it is never
// created. Each line ends the way the file's lines end (CR LF or LF; LF for a file without one),
// and a last line without its line end gets one first, so the new lines never join it. False when
// nothing was written: no file, a read-only file, or a failed write (reason in failureReason).
bool AppendLinesToExistingFile(const QString& path, const QStringList& lines, QString* failureReason = nullptr);

} // namespace tarnlight
