// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNText.h"

#include "util/EventLog.h"

#include <QString>

namespace tarnlight {

QByteArray TakeWholeRBNLines(UnfinishedRBNLine& unfinished, QByteArrayView received) {
    if (unfinished.dropping) {
        // These bytes still belong to the overlong line, so nothing is kept before its line feed.
        const qsizetype lineEnd = received.indexOf('\n');
        if (lineEnd < 0)
            return {};
        unfinished.dropping = false;
        received = received.sliced(lineEnd + 1);
    }
    const qsizetype lastLineFeed = received.lastIndexOf('\n');
    QByteArray lines;
    if (lastLineFeed >= 0) {
        // The held start completes the first line: "DX d" held and "e K1\nDX" received give "DX de
        // K1\n", and "DX" is held next.
        lines.reserve(unfinished.bytes.size() + lastLineFeed + 1);
        lines.append(unfinished.bytes).append(received.first(lastLineFeed + 1));
        unfinished.bytes.clear();
    }
    // Without a line feed lastLineFeed is -1, so the rest is everything received and joins the
    // start already held.
    const QByteArrayView rest = received.sliced(lastLineFeed + 1);
    if (unfinished.bytes.size() + rest.size() <= MaxUnfinishedRBNLine) {
        unfinished.bytes.append(rest);
    } else {
        unfinished.bytes.clear();
        // Later chunks of this line end in the branch above, so it is logged once.
        unfinished.dropping = true;
        WriteToEventLog(QString(), QStringLiteral("TakeWholeRBNLines - A line longer than ") +
                                       QString::number(MaxUnfinishedRBNLine) +
                                       QStringLiteral(" characters is no spot line; it is dropped up to its end"));
    }
    return lines;
}

} // namespace tarnlight
