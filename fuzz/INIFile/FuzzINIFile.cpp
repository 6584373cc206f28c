// SPDX-License-Identifier: GPL-3.0-or-later
// A settings-style file of any content: the keys read as they are, and a key written into it
// reads back while every other key keeps its value.
#include "settings/INIFile.h"
#include "support/Check.h"
#include "support/Input.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString path = input.writeFile(QStringLiteral("Tarnlight.INI"));
    const QList<QPair<QString, QString>> keys = {
        {"General", "FilterStation"},
        {"General", "SecondsBetweenChecks"},
        {"Gateway", "SotawatchPassword"},
        {"URLTemplates", "RSSFeed"},
        {"ReverseBeaconNetwork", "RBNPort"},
        {"general", "filterstation "},
        {"1", "1Title"},
        {"MySites", "1URL"},
    };
    QStringList before;
    for (const auto& [section, key] : keys)
        before << ReadINIValue(path, section, key);

    const QString written = QStringLiteral("written value");
    if (!WriteINIValue(path, QStringLiteral("General"), QStringLiteral("FuzzKey"), written))
        return 0;
    FUZZ_CHECK(ReadINIValue(path, QStringLiteral("General"), QStringLiteral("FuzzKey")) == written);
    for (qsizetype i = 0; i < keys.size(); ++i)
        FUZZ_CHECK(ReadINIValue(path, keys[i].first, keys[i].second) == before[i]);
    return 0;
}
