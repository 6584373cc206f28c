// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/RefreshTokenStore.h"

#include "settings/INIFile.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsCatalogue.h"
#include "settings/basEncrypt.h"
#include "util/EventLog.h"

#include <QFileInfo>

namespace tarnlight {

namespace {
// Keeps one token in the secret store or, failing that, in the settings file. Both ways use the
// same store key, made of the name below and the absolute folder of the settings file, so copies
// of the program with settings in different folders keep separate sign-ins.
const QString Section = QStringLiteral("Gateway");
const QString Key = QStringLiteral("SOTARefreshToken");
// The scrambled form in the file uses the password's selector.
constexpr int Selector = 3;
} // namespace

RefreshTokenStore::RefreshTokenStore(PasswordStore& passwords, const QString& settingsPath)
    : m_passwords(passwords), m_settingsPath(settingsPath) {}

// The file is asked first: it holds a token only after the store failed to take one, so its copy
// is newer than what the store may still hold.
QString RefreshTokenStore::Read() const {
    const QString scrambled = ReadINIValue(m_settingsPath, Section, Key);
    if (!scrambled.isEmpty())
        return UnscrambleText(scrambled, Selector);
    QString token;
    m_passwords.Read(Key + u' ' + QFileInfo(m_settingsPath).absolutePath(), token);
    return token;
}

bool RefreshTokenStore::Write(const QString& token) {
    const bool inStore =
        m_passwords.Write(Key + u' ' + QFileInfo(m_settingsPath).absolutePath(), token) == PasswordStore::Result::Ok;
    // Looked up so that the file is rewritten only when it has an entry to clear.
    const bool inFile = !ReadINIValue(m_settingsPath, Section, Key).isEmpty();
    // Kept in the store, or removed: the file keeps no copy.
    if (inStore || token.isEmpty())
        return !inFile || WriteINIValue(m_settingsPath, Section, Key, QString());
    // Done before the token is written, so the token does not land in a file others may read.
    MakeOwnerOnly(m_settingsPath);
    if (m_passwords.FirstUnavailableNotice())
        WriteToEventLog(QString(), QStringLiteral("SOTA sign-in - No secret store is available, so the sign-in is kept "
                                                  "scrambled in Tarnlight.INI"));
    return WriteINIValue(m_settingsPath, Section, Key, ScrambleText(token, Selector));
}

} // namespace tarnlight
