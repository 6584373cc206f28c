// SPDX-License-Identifier: GPL-3.0-or-later
// Tarnlight.INI of any content: loading it takes what it can, and saving what was loaded gives a
// file that loads back to the same controls.
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/SettingsCatalogue.h"
#include "support/Check.h"
#include "support/InMemoryPasswordStore.h"
#include "support/Input.h"
#include "support/KnownLimits.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString path = input.writeFile(QStringLiteral("Tarnlight.INI"));
    test::InMemoryPasswordStore passwords;
    passwords.available = size % 2 == 0; // with and without a secret store
    Controls loaded;
    HiddenSettings hidden;
    QString errString;
    if (LoadSettings(path, loaded, hidden, passwords, errString) != -1)
        return 0;
    if (SaveSettings(path, loaded, passwords, errString) != -1)
        return 0;

    Controls reloaded;
    HiddenSettings hiddenAgain;
    FUZZ_CHECK(LoadSettings(path, reloaded, hiddenAgain, passwords, errString) == -1);
    for (const QString& name : loaded.names()) {
        const Controls::MemberBase& member = *loaded.member(name);
        // An option group that a stored index outside its range left without a selection is
        // saved as its first option, as the window does.
        if (member.kind() == Controls::Kind::Option && member.variant().toInt() == -1)
            continue;
        // The password is saved without blanks at its ends, as every text box is.
        if (name == u"txtSotawatchPassword") {
            const QString password = loaded.txtSotawatchPassword.value().trimmed();
            if (!fuzz::ScramblesToBlank(password))
                FUZZ_CHECK(reloaded.txtSotawatchPassword.value() == password);
            continue;
        }
        if (member.variant() != reloaded.member(name)->variant()) {
            std::fprintf(stderr, "%s: %s, then %s\n", qPrintable(name),
                         qPrintable(loaded.member(name)->variant().toString()),
                         qPrintable(reloaded.member(name)->variant().toString()));
            FUZZ_CHECK(!"a saved setting loads back unchanged");
        }
    }
    return 0;
}
