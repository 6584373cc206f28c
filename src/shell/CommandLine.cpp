#include "shell/CommandLine.h"

#include "util/NumberHelpers.h"

namespace tarnlight {

float InitDelayFromCommandLine(const QString& commandLine) {
    static const QString keyword = QStringLiteral("DELAY=");
    const QString line = commandLine.trimmed().toUpper();
    if (line.isEmpty())
        return 0;
    if (line.startsWith(keyword))
        return static_cast<float>(SafeVal(line.mid(keyword.size()).trimmed()));
    return static_cast<float>(SafeVal(line));
}

} // namespace tarnlight
