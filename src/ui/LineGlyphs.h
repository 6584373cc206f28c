// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <memory>

class QFont;
class QPainter;
class QTextLayout;

namespace tarnlight {

// The selected stretch of a line, and how it is drawn.
struct LineSelection {
    qsizetype from = 0;
    qsizetype to = 0;
    qreal top = 0;
    qreal height = 0;
    QBrush highlight;
    QColor highlightedText;
};

// One line of text laid out once in a font: where each column lies and how to draw any stretch
// of it. A line of plain Latin characters that the font has is placed glyph by glyph from the
// font's own advances, which is all that shaping does with them in a fixed-pitch font and costs a
// fraction of it; every other line goes through full text layout.
class LineGlyphs {
public:
    // `raw` is the font as a raw font (QRawFont::fromFont), made once for all lines.
    LineGlyphs(const QString& line, const QFont& font, const QRawFont& raw);
    ~LineGlyphs();
    LineGlyphs(const LineGlyphs&) = delete;
    LineGlyphs& operator=(const LineGlyphs&) = delete;

    qsizetype length() const { return m_length; }
    qreal width() const { return m_width; }
    // Where the boundary in front of a column lies, from the line's left (0 to length()).
    qreal columnX(qsizetype column) const;
    // The column boundary nearest to x.
    qsizetype boundaryAt(qreal x) const;
    // The column of the character drawn at x: 0 before the line, length() - 1 after it (0 for an
    // empty line).
    qsizetype characterAt(qreal x) const;

    // Draws the line with its left end at x = left on the baseline y = baseline, leaving out what
    // lies wholly outside the x range from `visibleLeft` to `visibleRight`. The painter's pen
    // gives the colour.
    void draw(QPainter& painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight) const;
    // Draws the line as draw() does, with the columns from `from` to `to` in `highlightedText`
    // on `highlight` wherever their characters lie (a stretch that runs right to left puts them
    // in another order); the highlight fills the row from `top`, `height` high.
    void drawSelected(QPainter& painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight,
                      const LineSelection& selection) const;

private:
    // Placed glyphs: every character but blanks, in column order.
    QRawFont m_raw;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
    // Where each column of a placed line begins, and where the line ends.
    QList<qreal> m_columnX;
    // Laid out in full, when the line is not plain.
    std::unique_ptr<QTextLayout> m_layout;
    qsizetype m_length = 0;
    qreal m_width = 0;
};

} // namespace tarnlight
