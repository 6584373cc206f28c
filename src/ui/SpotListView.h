// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/MonitorView.h"
#include "util/SpotLineRole.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <cmath>
#include <memory>

class QMenu;

namespace tarnlight {

class LineGlyphs;

// How one list of lines becomes the next: the first `kept` lines stay, `inserted` new lines go in
// after them, and of the old lines after those, the first `continued` stay after the new ones
// while the rest go.
struct LinesChange {
    qsizetype kept = 0;
    qsizetype inserted = 0;
    qsizetype continued = 0;
};

// The change from one spot list to the next that keeps the most of it, as a pass changes the
// list: the lines both begin with stay, new lines go in after them, and of the old lines after
// those, as many as the next list still ends with stay while the rest at the end go. Any other
// difference replaces everything after the common beginning.
LinesChange FindLinesChange(const QStringList& shown, const QStringList& next);

// The read-only spot list: lines of text in a fixed-pitch font, of which only those in view are
// laid out and drawn, so a list of thousands takes a new text at the cost of the few lines the
// user sees. It selects as a text box does (drag, shift-click, a double-click takes the word and
// a triple-click the line, Select All), copies to the clipboard (and, where the desktop has
// one, to the selection that a middle-click pastes), scrolls by wheel, scroll bars and keys, and
// zooms with Ctrl and the wheel.
// A selection and the lines in view stay with their text when a new text moves it; a view at
// the top stays at the top, where new spots come in.
// Each line is drawn in the colour of its role, with the role's marker in a column of its own in
// front of the text; the markers are not part of the text, so selecting and copying give the
// lines as they are.
class SpotListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit SpotListView(QWidget* parent = nullptr);
    ~SpotListView() override;

    // Shows the lines, in order (no lines: one empty line). Lines the list showed before keep
    // what was laid out for them.
    void setLines(const QStringList& lines);
    // Shows a text whose lines end in CR LF, LF or a lone CR.
    void setText(const QString& text);
    // Changes the lines in place: `removed` lines from line `at` give way to `lines`, with their
    // roles. Its cost follows the lines it changes, not the list; a line given again as the same
    // text only takes its new role. A selection and the lines in view stay with their text, as
    // with setLines: one on lines that go moves to the end.
    void spliceLines(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles);
    // The splices one after the other, as one change of what is shown.
    void spliceLines(const QList<SpotListSplice>& splices);
    // The role of each line shown, in order; lines without one (and every line of a text or lines
    // set since) are plain.
    void setRoles(const QList<SpotLineRole>& roles);
    SpotLineRole roleOf(int line) const { return m_roles.value(line, SpotLineRole::Plain); }
    // The text shown, with its lines separated by line feeds; positions count its characters.
    QString text() const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The number of characters of text(), and the characters between two of its positions.
    qsizetype textSize() const;
    QString textBetween(qsizetype from, qsizetype to) const;
    int firstVisibleLine() const;

    // The text of a line (counted from 0); empty for a line outside the list.
    QString lineText(int line) const { return m_lines.value(line); }
    // The line of the cursor, where the selection was last extended to.
    int cursorLine() const { return lineOf(m_cursor); }
    // The line at a point of the viewport.
    int lineAtPoint(QPointF point) const { return lineOf(positionAt(point)); }

    QString selectedText() const;
    qsizetype selectionStart() const { return std::min(m_anchor, m_cursor); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_cursor); }
    // Where the selection was last extended to (its start or its end).
    qsizetype cursorPosition() const { return m_cursor; }
    // Selects from anchor to cursor (positions in text(), either order).
    void select(qsizetype anchor, qsizetype cursor);
    void selectAll();
    void copy() const;

    // The box asks for the width that shows lines of this many characters whole, in its font
    // (0: the width any scroll area asks for).
    void setPreferredLineLength(int characters);
    QSize sizeHint() const override;

    // Where the character at a position of text() is drawn, in viewport coordinates.
    QRectF characterRect(qsizetype position) const;
    // The position in text() nearest to a point of the viewport.
    qsizetype positionAt(QPointF point) const;
    // Scrolls the line of a position into view.
    void ensureVisible(qsizetype position);

signals:
    // A double-click selected the word under the pointer.
    void wordDoubleClicked();
    // The context menu is about to open on a line (counted from 0): listeners may add to it.
    void contextMenuShowing(QMenu* menu, int line);
    // Enter was pressed on a selection: the keyboard's way of opening what a double-click opens.
    void selectionActivated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    qsizetype lineEnd(int line) const;
    int lineOf(qsizetype position) const;
    const LineGlyphs& glyphsOf(int line) const;
    // The marker of a role, laid out once for the font.
    const LineGlyphs& markerOf(SpotLineRole role) const;
    qreal textLeft() const;
    // The width of the marker column: the marker and a blank, in whole pixels so that the text
    // stays on the pixel grid.
    qreal markerWidth() const { return std::ceil(2 * m_charWidth); }
    int rowTop(int line) const;
    int lineAt(qreal y) const;
    void selectWordAt(QPointF point);
    void selectLineAt(QPointF point);
    void shareSelection() const;
    void fontChanged();
    void updateScrollBars();
    void extendDragTo(QPointF point);
    qsizetype longestLine() const { return m_lineLengths.isEmpty() ? 0 : m_lineLengths.lastKey(); }
    void countLength(const QString& line, qsizetype change);
    // One splice; the first line in view before it in, where that line is after it out.
    int applySplice(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles, int first);

    QStringList m_lines{QString()};
    QList<SpotLineRole> m_roles;
    // Where each line starts in text().
    QList<qsizetype> m_lineStarts{0};
    // How many lines there are of each length (counting the line break), so that the longest is
    // known as lines come and go.
    QMap<qsizetype, qsizetype> m_lineLengths{{1, 1}};
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;

    QRawFont m_raw;
    int m_rowHeight = 1;
    int m_ascent = 0;
    qreal m_charWidth = 1;
    int m_preferredLineLength = 0;
    // The widest line drawn by the last paint of the whole box and the paints since.
    qreal m_widestLaidOut = 0;
    // Lines laid out for the last paint and since; the lines of paints before are let go.
    mutable QHash<QString, std::shared_ptr<const LineGlyphs>> m_glyphs;
    mutable QHash<QString, std::shared_ptr<const LineGlyphs>> m_previousGlyphs;
    mutable QHash<int, std::shared_ptr<const LineGlyphs>> m_markers;

    bool m_dragging = false;
    QBasicTimer m_autoScroll;
    QElapsedTimer m_sinceDoubleClick;
    QPointF m_doubleClickPoint;
};

} // namespace tarnlight
