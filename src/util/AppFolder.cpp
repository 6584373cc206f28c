// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/AppFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnlight {

QString AppFolder() {
    QString folder = qEnvironmentVariable("TARNLIGHT_FOLDER").trimmed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Tarnlight");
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
