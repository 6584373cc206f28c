#include "util/StringHelpers.h"

#include <algorithm>

namespace tarnlight {

void SplitString(const QString& text, const QString& delimiter, QStringList& pieces, int& count) {
    if (text.isEmpty())
        return;
    count = 0;
    TextCutter cutter(text, delimiter);
    while (count < pieces.size() && cutter.hasNext())
        pieces[count++] = cutter.next().toString();
}

QStringView TextCutter::next() {
    const qsizetype at = m_delimiter.isEmpty() ? -1 : FindText(m_text.first(m_end), m_delimiter, m_start);
    if (at < 0) {
        const QStringView last = m_text.sliced(m_start, m_end - m_start);
        m_start = -1;
        return last;
    }
    const QStringView piece = m_text.sliced(m_start, at - m_start);
    // The remainder loses its blanks at both ends before it is cut again.
    m_start = at + m_delimiter.size();
    while (m_end > m_start && m_text[m_end - 1] == u' ')
        --m_end;
    while (m_start < m_end && m_text[m_start] == u' ')
        ++m_start;
    return piece;
}

qsizetype FindText(QStringView text, QStringView what, qsizetype from) {
    if (what.isEmpty())
        return from >= 0 && from <= text.size() ? from : -1;
    // Qt's search for one character is the quick one: look for the first character, then compare
    // the rest where it occurs.
    const QChar first = what.front();
    const QStringView rest = what.sliced(1);
    const qsizetype last = text.size() - what.size();
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= last; ++at) {
        at = text.indexOf(first, at);
        if (at < 0 || at > last)
            return -1;
        if (std::equal(rest.begin(), rest.end(), text.begin() + at + 1))
            return at;
    }
    return -1;
}

QString OneLine(const QString& text) {
    // Most values hold no line break: they come back shared, without a copy.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    return QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace tarnlight
