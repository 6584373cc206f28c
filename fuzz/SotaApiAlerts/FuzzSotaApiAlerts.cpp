// SPDX-License-Identifier: GPL-3.0-or-later
// An alert list of any content from the SOTA API, fetched from a server on this computer and
// turned into alerts as a refresh does, with a known activators file that new activators are
// added to.
#include "alerts/SotaApiAlertReader.h"
#include "support/Input.h"
#include "support/TestHttpServer.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    fuzz::WriteKnownActivatorsFile();
    test::TestHttpServer server;
    server.setAnswer(SotaApiAlertReader::EpochPath, test::TestHttpServer::Answer::page("\"3f2c9a71-5b0e\""));
    server.setAnswer(SotaApiAlertReader::ListPath,
                     test::TestHttpServer::Answer::page(input.bytes(), "application/json"));
    const SotaApiAccess access{server.url(QString()), QStringLiteral("Tarnlight-fuzz")};

    SotaApiAlertReader reader;
    AlertCollection colAlerts;
    TextCollection colAlertStations, colKnownActivators;
    QString errString;
    reader.GetAlertsFromSotaApi(access, 120, size % 2 == 0 ? 72 : 0, colAlerts, colAlertStations, colKnownActivators,
                                errString);
    return 0;
}
