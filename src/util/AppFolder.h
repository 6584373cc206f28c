// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// The folder that holds every fixed file of the system, with a trailing "/": TARNLIGHT_FOLDER when
// set, else the per-user data folder. Created when missing.
QString AppFolder();

// A file name in the application folder; an absolute path is returned as it is, and a relative
// one ("logs/spots.txt") lies within the application folder.
QString AppFilePath(const QString& fileName);

} // namespace tarnlight
