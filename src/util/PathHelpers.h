// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// "/" is the folder separator throughout.

// The path with a trailing "/" (an empty path stays empty).
QString AddBackslash(const QString& path);

// The text before the last "/" ("/" itself for a file in the root folder); empty when the path
// has no folder part.
QString GetFolderPart(const QString& path);

// The file name after the last "\" or "/".
QString GetFileNamePart(const QString& path);

// The text after the last "." of the file name; empty when the file name has no ".".
QString GetExtension(const QString& path);

bool FileExists(const QString& path);

// True when the file is there and marked read-only: nobody has the right to write it. Such a file
// is left alone even by a user (such as root) whose rights would let a write through.
bool IsReadOnlyFile(const QString& path);

// The length of the file in bytes; 0 when it is absent.
qint64 FileLength(const QString& path);

// Deletes the file; true when nothing is left at the path (also when there was no file), false
// when the file could not be deleted or the path is a folder.
bool DeleteFile(const QString& path);

} // namespace tarnlight
