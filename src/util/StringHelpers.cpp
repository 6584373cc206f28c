#include "util/StringHelpers.h"

namespace tarnlight {

void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count) {
    if (text.isEmpty())
        return;
    count = 0;
    const qsizetype capacity = pieces.size();
    // The remainder is text[start, end); it is cut in place, so a long text is read once.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (count < capacity) {
        qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start);
        if (at + delimiter.size() > end)
            at = -1;
        if (at < 0) {
            pieces[count++] = text.mid(start, end - start);
            return;
        }
        pieces[count++] = text.mid(start, at - start);
        // The remainder loses its blanks at both ends before it is cut again.
        start = at + delimiter.size();
        while (end > start && text.at(end - 1) == u' ')
            --end;
        while (start < end && text.at(start) == u' ')
            ++start;
    }
}

QString OneLine(const QString& text) {
    // Most values hold no line break: they come back shared, without a copy.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace tarnlight
