// SPDX-License-Identifier: GPL-3.0-or-later
// Downloaded and hand-edited text of any bytes: decoded and cut into lines as every reader takes
// it; lines appended to such a file leave its bytes as they were in front of them.
#include "support/Check.h"
#include "support/Input.h"
#include "util/TextFiles.h"

#include <QFile>

using namespace tarnlight;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const QStringList lines = SplitLines(DecodeText(input.bytes()));
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\n') && !line.contains(u'\r'));

    const QString path = input.writeFile(QStringLiteral("SOTAActivators.txt"));
    QString text, errorText;
    FUZZ_CHECK(ReadTextFile(path, text, errorText));
    if (!AppendLinesToExistingFile(path, {QStringLiteral("G4NEW"), QStringLiteral("M0NEW")}))
        return 0;
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    FUZZ_CHECK(after.startsWith(input.bytes()));
    const QStringList linesAfter = SplitLines(DecodeText(after));
    FUZZ_CHECK(linesAfter.size() >= 2 && linesAfter.last() == u"M0NEW" &&
               linesAfter.at(linesAfter.size() - 2) == u"G4NEW");
    return 0;
}
