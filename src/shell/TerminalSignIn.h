// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarnlight {

class PasswordStore;

// "tarnlight --sign-in": signs in to SOTA for the gateway on a terminal, without a window or a
// browser on this computer (the device authorization grant). The client id and the sign-on
// address come from Tarnlight.INI; the sign-in is kept as the window's "Sign In to SOTA..." keeps
// it, for the next start of the program.
bool IsSignInCommand(const QStringList& arguments);

// Runs the sign-in, telling the user each step through say (the address and the code to enter,
// then the outcome). Returns the process's exit code: 0 signed in, 1 not.
int RunTerminalSignIn(PasswordStore& passwords, const std::function<void(const QString&)>& say);

} // namespace tarnlight
