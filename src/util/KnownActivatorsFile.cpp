// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/KnownActivatorsFile.h"

#include "util/AppFolder.h"
#include "util/TextFiles.h"

namespace tarnlight {

// Finds the list's path in the application folder and leaves the appending itself to
// AppendLinesToExistingFile.
void AppendNewActivators(const QStringList& baseCallsigns) {
    AppendLinesToExistingFile(AppFilePath(KnownActivatorsFileName), baseCallsigns);
}

} // namespace tarnlight
