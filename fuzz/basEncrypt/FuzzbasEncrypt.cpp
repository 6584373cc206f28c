// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file of any content read through the typed reads, the stored password among them;
// and any text stored as a password reads back as it was whenever the file keeps it as plain text.
#include "settings/clsINIUtilities.h"
#include "support/Check.h"
#include "support/Input.h"
#include "support/KnownLimits.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    clsINIUtilities ini;
    ini.INIPath = input.writeFile(QStringLiteral("Tarnlight.INI"));
    const QString section = QStringLiteral("Gateway");
    const QString key = QStringLiteral("SotawatchPassword");
    ini.ReadEncryptedKey(section, key);
    ini.ReadTrueFalseKey(section, key);
    ini.ReadNumericKey(section, key);

    const QString secret = input.text();
    ini.INIPath = fuzz::AppFolderPath() + QStringLiteral("Secret.INI");
    ini.WriteStringKey(section, QStringLiteral("Plain"), secret);
    if (secret.size() > 99 || ini.ReadStringKey(section, QStringLiteral("Plain")) != secret ||
        fuzz::ScramblesToBlank(secret))
        return 0;
    ini.WriteEncryptedKey(section, key, secret);
    FUZZ_CHECK(ini.ReadEncryptedKey(section, key) == secret);
    return 0;
}
