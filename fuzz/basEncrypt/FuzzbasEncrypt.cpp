// A settings file of any content read through the typed reads, the stored password among them;
// and any text stored as a password reads back as it was whenever the file keeps it as plain text.
#include "settings/clsINIUtilities.h"
#include "support/Check.h"
#include "support/Input.h"

using namespace tarnlight;

namespace {

// A known limit, left as it is because changing it would change the stored form: a character in
// U+FF80..U+FFFF can scramble to a blank, which the file drops at either end of a value.
bool ScramblesToBlank(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xFF80; });
}

} // namespace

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
    if (secret.size() > 99 || ini.ReadStringKey(section, QStringLiteral("Plain")) != secret || ScramblesToBlank(secret))
        return 0;
    ini.WriteEncryptedKey(section, key, secret);
    FUZZ_CHECK(ini.ReadEncryptedKey(section, key) == secret);
    return 0;
}
