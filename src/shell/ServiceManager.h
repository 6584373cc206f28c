// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tarnlight {

// Tells the service manager that started the program (systemd, through NOTIFY_SOCKET) where it
// stands: "READY=1" once it runs, "RELOADING=1" while it reloads, "STOPPING=1" as it stops.
// Does nothing when no service manager listens or the program was built without libsystemd.
void NotifyServiceManager(const char* state);

// Whether the build can tell the service manager anything (the unit is then Type=notify).
bool CanNotifyServiceManager();

} // namespace tarnlight
