#include "util/StringHelpers.h"

#include <QVarLengthArray>

namespace tarnlight {

void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count) {
    if (text.isEmpty())
        return;
    QVarLengthArray<QStringView, 64> views(pieces.size());
    count = SplitStringViews(text, delimiter, views.data(), static_cast<int>(views.size()));
    for (int i = 0; i < count; ++i)
        pieces[i] = views[i].toString();
}

int SplitStringViews(QStringView text, QStringView delimiter, QStringView* pieces, int capacity) {
    int count = 0;
    if (text.isEmpty())
        return count;
    // The remainder is text[start, end); it is cut in place, so a long text is read once.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (count < capacity) {
        qsizetype at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start);
        if (at + delimiter.size() > end)
            at = -1;
        if (at < 0) {
            pieces[count++] = text.sliced(start, end - start);
            return count;
        }
        pieces[count++] = text.sliced(start, at - start);
        // The remainder loses its blanks at both ends before it is cut again.
        start = at + delimiter.size();
        while (end > start && text.at(end - 1) == u' ')
            --end;
        while (start < end && text.at(start) == u' ')
            ++start;
    }
    return count;
}

QString OneLine(const QString& text) {
    return QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace tarnlight
