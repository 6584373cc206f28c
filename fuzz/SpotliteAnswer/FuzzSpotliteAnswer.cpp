// SPDX-License-Identifier: GPL-3.0-or-later
// A Spotlite answer page of any content, given back by a server on this computer to a real post:
// it is read, classified and logged, and the password never reaches a file in any form it was
// sent in.
#include "gateway/SpotliteSubmitter.h"
#include "settings/HiddenSettings.h"
#include "support/Check.h"
#include "support/Input.h"
#include "support/TestHttpServer.h"
#include "util/AppFolder.h"

#include <QDir>
#include <QFile>

using namespace tarnlight;

namespace {
const QString Password = QStringLiteral("pw&<K9 \"x\"");

bool FilesHold(const QString& text) {
    const QDir folder(AppFolder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    test::TestHttpServer server;
    server.setAnswer("/Spotlite/postSpot", test::TestHttpServer::Answer::page(input.bytes()));
    HiddenSettings hidden;
    hidden.prvURLSpotliteSubmit = server.url(QStringLiteral("/Spotlite/postSpot"));
    SpotliteSubmitter submitter(hidden);

    auto spot = std::make_shared<Spot>();
    spot->Station = QStringLiteral("G4ABC/P");
    spot->SummitDesignator = QStringLiteral("G/LD-001");
    spot->FrequencyInMhz = 14.062f;
    spot->ModeString = QStringLiteral("CW");
    spot->Comment = QStringLiteral("CQ CQ at 22 wpm. S/N=18 dB at EA5XX {Via Cairnlink}");
    QString errString;
    submitter.SendSpotToSotawatch(QStringLiteral("G4TST"), Password, spot, errString);
    FUZZ_CHECK(!FilesHold(Password) && !FilesHold(QStringLiteral("pw%26%3CK9%20%22x%22")));
    return 0;
}
