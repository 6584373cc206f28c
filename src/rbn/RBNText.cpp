// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNText.h"

namespace tarnlight {

QString TakeWholeRBNLines(QString& unfinishedLine, const QString& received) {
    QString text = unfinishedLine + received;
    unfinishedLine.clear();
    const QStringView marker(RBNSpotMarker);
    const qsizetype first = text.indexOf(marker);
    if (first > 0)
        text.remove(0, first);

    const qsizetype lastMarker = text.lastIndexOf(marker);
    const qsizetype lastLineFeed = text.lastIndexOf(u'\n');
    const qsizetype held = lastMarker > lastLineFeed ? lastMarker : lastLineFeed + 1;
    if (held < text.size() && text.size() - held <= MaxUnfinishedRBNLine)
        unfinishedLine = text.mid(held);
    text.truncate(held);
    return text;
}

} // namespace tarnlight
