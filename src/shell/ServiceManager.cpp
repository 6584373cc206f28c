// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ServiceManager.h"

#ifdef TARNLIGHT_HAVE_LIBSYSTEMD
#include <systemd/sd-daemon.h>
#endif

namespace tarnlight {

// Passes state strings to systemd in builds with libsystemd; in other builds the notification does
// nothing and the query answers false.
void NotifyServiceManager([[maybe_unused]] const char* state) {
#ifdef TARNLIGHT_HAVE_LIBSYSTEMD
    // The 0 keeps NOTIFY_SOCKET in the environment, so later notifications still find the socket.
    sd_notify(0, state);
#endif
}

bool CanNotifyServiceManager() {
#ifdef TARNLIGHT_HAVE_LIBSYSTEMD
    return true;
#else
    return false;
#endif
}

} // namespace tarnlight
