// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnlight {

QString AppFolder() {
    QString folder = qEnvironmentVariable("TARNLIGHT_FOLDER").trimmed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Tarnlight");
    // Looked at before it is made: making a folder that is there already still locks the folder
    // above it, which other programs busy there can hold for seconds, and this is asked for at
    // every write of a log.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString AppFilePath(const QString& fileName) {
    // A relative folder part is taken from the application folder too, never from wherever the
    // program happened to be started.
    return QDir::isAbsolutePath(fileName) ? fileName : AppFolder() + fileName;
}

} // namespace tarnlight
