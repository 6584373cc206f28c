// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/StringHelpers.h"

#include <algorithm>
#include <cstring>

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
    qsizetype start = at + m_delimiter.size();
    qsizetype end = m_end;
    const char16_t* const text = m_text.utf16();
    while (end > start && text[end - 1] == u' ')
        --end;
    while (start < end && text[start] == u' ')
        ++start;
    m_start = start;
    m_end = end;
    return piece;
}

qsizetype FindText(QStringView text, QStringView what, qsizetype from) {
    if (what.isEmpty())
        return from >= 0 && from <= text.size() ? from : -1;
    // The first character is looked for by its low byte with memchr, the quickest search there
    // is; where that byte occurs, the whole character and then the rest are compared.
    constexpr qsizetype LowByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 1;
    const char16_t first = what.front().unicode();
    const QStringView rest = what.sliced(1);
    const char* const bytes = reinterpret_cast<const char*>(text.utf16());
    const qsizetype last = text.size() - what.size();
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= last;) {
        const qsizetype start = 2 * at + LowByte;
        const void* hit = std::memchr(bytes + start, first & 0xff, 2 * (last - at) + 1);
        if (!hit)
            return -1;
        at = (static_cast<const char*>(hit) - bytes) / 2;
        if ((static_cast<const char*>(hit) - bytes) % 2 == LowByte && text[at] == first &&
            std::equal(rest.begin(), rest.end(), text.begin() + at + 1))
            return at;
        ++at;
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
