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
    if (fileName.contains(u'/') || fileName.contains(u'\\'))
        return fileName;
    return AppFolder() + fileName;
}

} // namespace tarnlight
