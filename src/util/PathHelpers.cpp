// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/PathHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tarnlight {

// Cuts path texts apart without touching the disk, while the functions about files ask the file
// system afresh on each call, so an answer holds only for the moment it was given.
QString AddBackslash(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString GetFolderPart(const QString& path) {
    const qsizetype at = path.lastIndexOf(u'/');
    if (at == 0)
        return QStringLiteral("/");
    return at < 0 ? QString() : path.left(at);
}

QString GetFileNamePart(const QString& path) {
    // Without a separator both searches give -1, so mid(0) returns the bare name whole.
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(at + 1);
}

QString GetExtension(const QString& path) {
    const QString name = GetFileNamePart(path);
    // Searching the name alone keeps a folder's dot out: "a.b/c" has no extension.
    const qsizetype at = name.lastIndexOf(u'.');
    return at < 0 ? QString() : name.mid(at + 1);
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isFile() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

qint64 FileLength(const QString& path) {
    return FileExists(path) ? QFileInfo(path).size() : 0;
}

bool DeleteFile(const QString& path) {
    if (FileExists(path))
        QFile::remove(path);
    // The look afterwards decides, not the result of remove.
    return path.isEmpty() || !QFileInfo::exists(path);
}

} // namespace tarnlight
