// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LineGlyphs.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace tarnlight {

namespace {

// Characters that take one glyph each and that shaping leaves alone: printable Latin up to the
// combining marks, without the controls and the soft hyphen (which is drawn only at a break).
bool IsPlain(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x300 && u != 0xAD);
}

} // namespace

LineGlyphs::LineGlyphs(const QString& line, const QFont& font, const QRawFont& raw) : m_length(line.size()) {
    const bool plain = raw.isValid() && std::all_of(line.begin(), line.end(), IsPlain);
    QList<quint32> glyphs = plain ? raw.glyphIndexesForString(line) : QList<quint32>();
    if (plain && !glyphs.contains(0u)) {
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        m_raw = raw;
        m_columnX.reserve(line.size() + 1);
        m_glyphs.reserve(line.size());
        m_positions.reserve(line.size());
        qreal x = 0;
        for (qsizetype column = 0; column < line.size(); ++column) {
            m_columnX.append(x);
            if (line.at(column) != u' ') {
                m_glyphs.append(glyphs.at(column));
                m_positions.append(QPointF(x, 0));
            }
            x += advances.at(column).x();
        }
        m_columnX.append(x);
        m_width = x;
        return;
    }

    m_layout = std::make_unique<QTextLayout>(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine textLine = m_layout->createLine();
    // A selection's highlight is as high as the line with its leading, as the row is.
    if (textLine.isValid())
        textLine.setLeadingIncluded(true);
    m_layout->endLayout();
    m_width = textLine.isValid() ? textLine.naturalTextWidth() : 0;
}

LineGlyphs::~LineGlyphs() = default;

qreal LineGlyphs::columnX(qsizetype column) const {
    column = std::clamp<qsizetype>(column, 0, length());
    if (!m_layout)
        return m_columnX.at(column);
    // Full layout finds a column by walking the line up to it: only the few columns a paint or a
    // click needs are looked up, as the whole line's would cost its length squared.
    const QTextLine line = m_layout->lineAt(0);
    return line.isValid() ? line.cursorToX(static_cast<int>(column)) : 0;
}

qsizetype LineGlyphs::boundaryAt(qreal x) const {
    if (m_layout)
        return m_layout->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    const auto after = std::lower_bound(m_columnX.begin(), m_columnX.end(), x);
    if (after == m_columnX.begin())
        return 0;
    if (after == m_columnX.end())
        return length();
    const auto before = after - 1;
    return (x - *before <= *after - x ? before : after) - m_columnX.begin();
}

qsizetype LineGlyphs::characterAt(qreal x) const {
    if (length() == 0)
        return 0;
    if (m_layout)
        return std::min(length() - 1, qsizetype(m_layout->lineAt(0).xToCursor(x, QTextLine::CursorOnCharacter)));
    const auto after = std::upper_bound(m_columnX.begin(), m_columnX.end() - 1, x);
    return std::clamp<qsizetype>(after - m_columnX.begin() - 1, 0, length() - 1);
}

void LineGlyphs::draw(QPainter& painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight) const {
    if (m_layout) {
        const QTextLine line = m_layout->lineAt(0);
        if (line.isValid())
            m_layout->draw(&painter, QPointF(left, baseline - line.ascent()));
        return;
    }
    // Only the glyphs that can reach into the range: a glyph may stand out of its cell by up to
    // one cell on either side.
    const qreal margin = m_raw.averageCharWidth() * 2;
    const auto startsAfter = [](const QPointF& p, qreal x) { return p.x() < x; };
    const auto first =
        std::lower_bound(m_positions.begin(), m_positions.end(), visibleLeft - left - margin, startsAfter);
    const auto last = std::lower_bound(first, m_positions.end(), visibleRight - left + margin, startsAfter);
    if (first == last)
        return;
    const qsizetype from = first - m_positions.begin();
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setRawData(m_glyphs.constData() + from, m_positions.constData() + from, static_cast<int>(last - first));
    painter.drawGlyphRun(QPointF(left, baseline), run);
}

void LineGlyphs::drawSelected(QPainter& painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight,
                              const LineSelection& selection) const {
    if (m_layout) {
        // Full layout draws the selected characters where they lie, in one pass with the rest.
        QTextLayout::FormatRange selected;
        selected.start = static_cast<int>(selection.from);
        selected.length = static_cast<int>(selection.to - selection.from);
        selected.format.setBackground(selection.highlight);
        selected.format.setForeground(selection.highlightedText);
        const QTextLine line = m_layout->lineAt(0);
        if (!line.isValid())
            return;
        // Its highlight is as high as the line's fonts make it: held to the row.
        painter.save();
        painter.setClipRect(QRectF(visibleLeft, selection.top, visibleRight - visibleLeft, selection.height),
                            Qt::IntersectClip);
        m_layout->draw(&painter, QPointF(left, baseline - line.ascent()), {selected});
        painter.restore();
        return;
    }
    draw(painter, left, baseline, visibleLeft, visibleRight);
    // A placed line runs left to right: its selected columns lie side by side.
    const QRectF selected(left + columnX(selection.from), selection.top,
                          columnX(selection.to) - columnX(selection.from), selection.height);
    if (selected.isEmpty())
        return;
    painter.fillRect(selected, selection.highlight);
    painter.save();
    painter.setClipRect(selected);
    painter.setPen(selection.highlightedText);
    draw(painter, left, baseline, selected.left(), selected.right());
    painter.restore();
}

} // namespace tarnlight
