// SPDX-License-Identifier: GPL-3.0-or-later
// The RBN stream cut anywhere by the network: the input is cut into reads at each byte 0. Whole
// lines are handed on as they complete, and what is held back for the next read stays bounded.
#include "rbn/RBNText.h"
#include "support/Check.h"
#include "support/Input.h"

#include <QList>

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    UnfinishedRBNLine unfinishedLine;
    for (const QByteArray& read : input.bytes().split('\0')) {
        const QByteArray lines = TakeWholeRBNLines(unfinishedLine, read);
        FUZZ_CHECK(lines.isEmpty() || lines.endsWith('\n'));
        FUZZ_CHECK(unfinishedLine.bytes.size() <= MaxUnfinishedRBNLine);
    }
    return 0;
}
