#pragma once

namespace tarnlight {

// Copies the bundled default files (the three sounds and the websites list) into the application
// folder where they are missing. Files already there are never replaced.
void InstallDefaultFiles();

} // namespace tarnlight
