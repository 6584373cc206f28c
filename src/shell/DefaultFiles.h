// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarnlight {

// Copies the bundled default files (the three sounds, the websites list and the user guide) into the application
// folder where they are missing. Files already there are never replaced.
void InstallDefaultFiles();

} // namespace tarnlight
