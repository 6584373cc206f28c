// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class PasswordStore;

// Where the refresh token of the SOTA sign-in is kept between runs: in the secret store, under a
// key of the settings file's folder, as the Sotawatch password is. Only where no secret store
// answers is it kept scrambled in the settings file ("[Gateway] SOTARefreshToken"), which is then
// made owner-only, and the event log says so once. The token itself is never logged.
class RefreshTokenStore {
public:
    RefreshTokenStore(PasswordStore& passwords, const QString& settingsPath);

    // The stored token; empty when there is none.
    QString Read() const;
    // Keeps the token (an empty one removes it). False when it could be kept nowhere.
    bool Write(const QString& token);

private:
    PasswordStore& m_passwords;
    QString m_settingsPath;
};

} // namespace tarnlight
