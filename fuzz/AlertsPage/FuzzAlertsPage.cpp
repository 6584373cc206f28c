// An alerts page of any content, read as a downloaded one is, with a known activators file that
// new activators are added to; once without an age limit, once with one.
#include "alerts/AlertsPageReader.h"
#include "support/Input.h"
#include "util/AppFolder.h"
#include "util/KnownActivatorsFile.h"

#include <QFile>

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    QFile known(AppFilePath(KnownActivatorsFileName));
    if (known.open(QIODevice::WriteOnly))
        known.write("G4ABC\r\n");
    known.close();
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    TextCollection colKnownActivators;
    QString errString;
    ReadAlertsFromSotawatchHTMLPage(input.text(), 120, size % 2 == 0 ? 72 : 0, colAlerts, colAlertStations,
                                    colKnownActivators, errString);
    return 0;
}
