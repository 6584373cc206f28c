// SPDX-License-Identifier: GPL-3.0-or-later
// A spot list of any content from the SOTA API, fetched from a server on this computer and read
// as the spot intake reads it, with a known activators file that new stations are added to.
#include "sotawatch/SotaApiSpotReader.h"
#include "support/Input.h"
#include "support/TestHttpServer.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::WriteKnownActivatorsFile();
    test::TestHttpServer server;
    server.setAnswer(SotaApiSpotReader::EpochPath, test::TestHttpServer::Answer::page("\"3f2c9a71-5b0e\""));
    server.setAnswer(SotaApiSpotReader::ListPath,
                     test::TestHttpServer::Answer::page(input.bytes(), "application/json"));
    const SotaApiAccess access{server.url(QString()), QStringLiteral("Tarnlight-fuzz")};

    SotaApiSpotReader reader;
    TextCollection colKnownActivators;
    colKnownActivators.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
    QString latestSpotID, errString;
    SpotCollection spots;
    reader.GetSotawatchSpotsFromSotaApi(access, QString(), size % 2 == 0, size % 3 == 0 ? 60 : 0, &colKnownActivators,
                                        latestSpotID, spots, errString);
    return 0;
}
