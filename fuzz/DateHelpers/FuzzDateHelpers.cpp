// SPDX-License-Identifier: GPL-3.0-or-later
// Date texts of any content, as feeds and pages give them: a text read as a date is written in
// the general form, which reads back as the same moment.
#include "support/Check.h"
#include "support/Input.h"
#include "util/DateHelpers.h"

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QString text = input.text();
    IsValidDate(text);
    ReadDate(text);
    const QDateTime utc = ReadDate(text, Qt::UTC);
    if (!utc.isValid())
        return 0;
    WholeMinuteDifference(utc, QDateTime::currentDateTimeUtc());
    FUZZ_CHECK(ReadDate(FormatGeneralDate(utc), Qt::UTC) == utc);
    return 0;
}
