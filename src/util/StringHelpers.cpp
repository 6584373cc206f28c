#include "util/StringHelpers.h"

namespace tarnlight {

namespace {
QString TrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}
} // namespace

void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count) {
    if (text.isEmpty())
        return;
    count = 0;
    const qsizetype capacity = pieces.size();
    QString remainder = text;
    while (count < capacity) {
        const qsizetype at = delimiter.isEmpty() ? -1 : remainder.indexOf(delimiter);
        if (at < 0) {
            pieces[count++] = remainder;
            return;
        }
        pieces[count++] = remainder.left(at);
        remainder = TrimBlanks(remainder.mid(at + delimiter.size()));
    }
}

} // namespace tarnlight
