// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DefaultFiles.h"

#include "info/FileCommands.h"
#include "info/WebsitesList.h"
#include "util/AppFolder.h"

#include <QFile>
#include <QStringList>

// Resources of a static library are registered by hand, outside any namespace.
static void registerDefaultResources() {
    Q_INIT_RESOURCE(defaults);
    Q_INIT_RESOURCE(guide);
}

namespace tarnlight {

void InstallDefaultFiles() {
    registerDefaultResources();
    static const QStringList names = {QStringLiteral("notify.wav"), QStringLiteral("ding.wav"),
                                      QStringLiteral("chimes.wav"), WebsitesFileName, UserGuideFileName};
    for (const QString& name : names) {
        const QString target = AppFilePath(name);
        if (QFile::exists(target))
            continue;
        // A copy out of the resources is read-only; the user may edit or replace these files.
        if (QFile::copy(QStringLiteral(":/defaults/") + name, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace tarnlight
