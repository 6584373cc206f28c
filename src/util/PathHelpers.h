#pragma once

#include <QString>

namespace tarnlight {

// "/" is the folder separator throughout.

// The path with a trailing "/" (an empty path stays empty).
QString AddBackslash(const QString& path);

// The folder part of a path, with its trailing "/"; empty when there is none.
QString GetFolderPart(const QString& path);

// The file name after the last "\" or "/".
QString GetFileNamePart(const QString& path);

// The extension of the file name, without the ".", empty when there is none.
QString GetExtension(const QString& path);

bool FileExists(const QString& path);

// The length of the file in bytes; -1 when it cannot be read.
qint64 FileLength(const QString& path);

// Deletes the file; true when it is gone afterwards.
bool DeleteFile(const QString& path);

} // namespace tarnlight
