// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpotListView.h"

#include "ui/LineGlyphs.h"
#include "ui/SpotLineColours.h"
#include "ui/SpotListAccessibility.h"
#include "util/TextFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tarnlight {

namespace {

// At most this many places are checked in full for where the old lines continue; each check
// compares up to all the old lines left.
constexpr int MaxContinuationChecks = 8;

// Room around the text inside the box, in pixels.
constexpr int Margin = 4;

// The sizes the text can be zoomed between, in points.
constexpr qreal MinimumPointSize = 5;
constexpr qreal MaximumPointSize = 48;

// How often a drag beyond the box's edge scrolls it by a line, in milliseconds.
constexpr int AutoScrollInterval = 50;

// The same line: lines kept from one list to the next share their text, which is then not
// compared character by character.
bool SameLine(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Where each line starts in the text the lines make with a line feed between each two.
QList<qsizetype> LineStarts(const QStringList& lines) {
    QList<qsizetype> starts;
    starts.reserve(lines.size());
    qsizetype start = 0;
    for (const QString& line : lines) {
        starts.append(start);
        start += line.size() + 1;
    }
    return starts;
}

// The characters of the text the lines make, from where each starts.
qsizetype TextSize(const QList<qsizetype>& starts, const QStringList& lines) {
    return starts.constLast() + lines.constLast().size();
}

} // namespace

LinesChange FindLinesChange(const QStringList& shown, const QStringList& next) {
    const qsizetype common = std::min(shown.size(), next.size());
    qsizetype kept = 0;
    while (kept < common && SameLine(shown.at(kept), next.at(kept)))
        ++kept;
    const qsizetype rest = shown.size() - kept;
    const qsizetype fresh = next.size() - kept;
    // Where in the fresh lines the old ones continue: by default nowhere, and all of them go.
    LinesChange change{kept, fresh, 0};
    int checks = 0;
    for (qsizetype at = 0; rest > 0 && at < fresh && checks < MaxContinuationChecks; ++at) {
        const qsizetype continued = fresh - at;
        if (continued > rest || !SameLine(next.at(kept + at), shown.at(kept)))
            continue;
        ++checks;
        if (std::equal(next.begin() + kept + at, next.end(), shown.begin() + kept, SameLine)) {
            change.inserted = at;
            change.continued = continued;
            break;
        }
    }
    return change;
}

SpotListView::SpotListView(QWidget* parent) : QAbstractScrollArea(parent) {
    static const bool accessible = (QAccessible::installFactory(SpotListAccessibility), true);
    Q_UNUSED(accessible);
    setAccessibleName(tr("Spot list"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    fontChanged();
}

SpotListView::~SpotListView() = default;

void SpotListView::setText(const QString& text) {
    // As in a text box, a line break at the end starts an empty last line.
    QStringList lines = SplitLines(text);
    if (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.append(QString());
    setLines(lines);
}

void SpotListView::setLines(const QStringList& lines) {
    const QStringList next = lines.isEmpty() ? QStringList{QString()} : lines;
    const LinesChange change = FindLinesChange(m_lines, next);
    // Where a line of the shown list is in the next one; -1 for a line that goes.
    const auto movedLine = [&change](int line) -> int {
        if (line < change.kept)
            return line;
        return line < change.kept + change.continued ? line + static_cast<int>(change.inserted) : -1;
    };
    const QList<qsizetype> nextStarts = LineStarts(next);
    const qsizetype nextSize = TextSize(nextStarts, next);
    // Where a position of the shown text is in the next one: on the same character of its line, or
    // at the end for a line that goes.
    const auto moved = [&](qsizetype position) {
        const int line = lineOf(position);
        const int nextLine = movedLine(line);
        return nextLine < 0 ? nextSize : nextStarts.at(nextLine) + position - m_lineStarts.at(line);
    };
    const int first = firstVisibleLine();
    const int nextFirst = first == 0 ? 0 : movedLine(first);
    const qsizetype anchor = moved(m_anchor);
    const qsizetype cursor = moved(m_cursor);

    if (QAccessible::isActive()) {
        // The texts are the same up to the first line that changed.
        const qsizetype same = std::min(change.kept < m_lines.size() ? m_lineStarts.at(change.kept) : textSize(),
                                        change.kept < next.size() ? nextStarts.at(change.kept) : nextSize);
        QAccessibleTextUpdateEvent updated(this, static_cast<int>(same), text().sliced(same),
                                           next.join(u'\n').sliced(same));
        QAccessible::updateAccessibility(&updated);
    }
    m_lines = next;
    m_lineStarts = nextStarts;
    m_roles.clear();
    m_lineLengths.clear();
    for (const QString& line : m_lines)
        countLength(line, 1);
    m_anchor = anchor;
    m_cursor = cursor;
    // The widest line drawn keeps its room until the next paint: a view scrolled to the right end
    // of a line that stays in view stays there.
    updateScrollBars();
    verticalScrollBar()->setValue(nextFirst < 0 ? lineCount() - 1 : nextFirst);
    viewport()->update();
}

void SpotListView::countLength(const QString& line, qsizetype change) {
    qsizetype& count = m_lineLengths[line.size() + 1];
    count += change;
    if (count <= 0)
        m_lineLengths.remove(line.size() + 1);
}

void SpotListView::spliceLines(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles) {
    spliceLines({SpotListSplice{at, removed, lines, roles}});
}

void SpotListView::spliceLines(const QList<SpotListSplice>& splices) {
    int first = firstVisibleLine();
    for (const SpotListSplice& splice : splices)
        first = applySplice(splice.at, splice.removed, splice.lines, splice.roles, first);
    // The scroll range follows once, whatever the number of splices.
    updateScrollBars();
    verticalScrollBar()->setValue(first);
    viewport()->update();
}

int SpotListView::applySplice(int at, int removed, const QStringList& lines, const QList<SpotLineRole>& roles,
                              int first) {
    at = std::clamp(at, 0, lineCount());
    removed = std::clamp(removed, 0, lineCount() - at);
    m_roles.resize(m_lines.size(), SpotLineRole::Plain);
    const auto roleAt = [&roles](qsizetype i) { return roles.value(i, SpotLineRole::Plain); };
    if (removed == lines.size() &&
        std::equal(lines.begin(), lines.end(), m_lines.begin() + at, m_lines.begin() + at + removed, SameLine)) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_roles[at + i] = roleAt(i);
        return first;
    }

    // The characters the change covers: from the start of its first line to the start of the line
    // after it, or, at the end of the text, from the line break before it to the end.
    const int lines0 = lineCount();
    const bool toTheEnd = at + removed == lines0;
    const qsizetype from = at == lines0 ? textSize() : m_lineStarts.at(at) - (toTheEnd && at > 0 ? 1 : 0);
    const qsizetype oldTo = toTheEnd ? textSize() : m_lineStarts.at(at + removed);
    const QString oldText = QAccessible::isActive() ? textBetween(from, oldTo) : QString();
    const int cursorLine = lineOf(m_cursor);
    const int anchorLine = lineOf(m_anchor);
    const qsizetype cursorColumn = m_cursor - m_lineStarts.at(cursorLine);
    const qsizetype anchorColumn = m_anchor - m_lineStarts.at(anchorLine);

    qsizetype change = 0;
    for (int line = at; line < at + removed; ++line) {
        countLength(m_lines.at(line), -1);
        change -= m_lines.at(line).size() + 1;
    }
    for (const QString& line : lines) {
        countLength(line, 1);
        change += line.size() + 1;
    }
    m_lines.remove(at, removed);
    m_roles.remove(at, removed);
    m_lineStarts.remove(at, removed);
    m_lines.insert(at, lines.size(), QString());
    m_roles.insert(at, lines.size(), SpotLineRole::Plain);
    m_lineStarts.insert(at, lines.size(), 0);
    qsizetype start = at == 0 ? 0 : m_lineStarts.at(at - 1) + m_lines.at(at - 1).size() + 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_lines[at + i] = lines.at(i);
        m_roles[at + i] = roleAt(i);
        m_lineStarts[at + i] = start;
        start += lines.at(i).size() + 1;
    }
    for (qsizetype line = at + lines.size(); line < m_lineStarts.size(); ++line)
        m_lineStarts[line] += change;
    if (m_lines.isEmpty()) {
        m_lines.append(QString());
        m_roles.append(SpotLineRole::Plain);
        m_lineStarts.append(0);
        countLength(QString(), 1);
    }

    // Where a line of before is now: -1 for one that went. A replaced line stays where it was.
    const int inserted = int(lines.size());
    const auto movedLine = [&](int line) -> int {
        if (line < at)
            return line;
        if (line >= at + removed)
            return line + inserted - removed;
        return removed == inserted ? line : -1;
    };
    const auto moved = [&](int line, qsizetype column) {
        const int now = movedLine(line);
        if (now < 0)
            return textSize();
        return m_lineStarts.at(now) + std::min(column, m_lines.at(now).size());
    };
    m_cursor = moved(cursorLine, cursorColumn);
    m_anchor = moved(anchorLine, anchorColumn);
    if (QAccessible::isActive()) {
        const bool newToTheEnd = at + inserted >= lineCount();
        const qsizetype newTo = newToTheEnd ? textSize() : m_lineStarts.at(at + inserted);
        QAccessibleTextUpdateEvent updated(this, static_cast<int>(from), oldText, textBetween(from, newTo));
        QAccessible::updateAccessibility(&updated);
    }
    const int nextFirst = first == 0 ? 0 : movedLine(first);
    return nextFirst < 0 ? lineCount() - 1 : nextFirst;
}

void SpotListView::setRoles(const QList<SpotLineRole>& roles) {
    if (roles == m_roles)
        return;
    m_roles = roles;
    viewport()->update();
}

QString SpotListView::text() const {
    return m_lines.join(u'\n');
}

qsizetype SpotListView::textSize() const {
    return TextSize(m_lineStarts, m_lines);
}

QString SpotListView::textBetween(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, textSize());
    to = std::clamp<qsizetype>(to, from, textSize());
    QString text;
    const int last = lineOf(to);
    for (int line = lineOf(from); line <= last; ++line) {
        const qsizetype start = m_lineStarts.at(line);
        const qsizetype left = std::max(from, start) - start;
        text.append(QStringView(m_lines.at(line)).sliced(left, std::min(to, lineEnd(line)) - start - left));
        if (line < last)
            text.append(u'\n');
    }
    return text;
}

int SpotListView::firstVisibleLine() const {
    return std::clamp(verticalScrollBar()->value(), 0, lineCount() - 1);
}

QString SpotListView::selectedText() const {
    return textBetween(selectionStart(), selectionEnd());
}

void SpotListView::select(qsizetype anchor, qsizetype cursor) {
    anchor = std::clamp<qsizetype>(anchor, 0, textSize());
    cursor = std::clamp<qsizetype>(cursor, 0, textSize());
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent selected(this, static_cast<int>(selectionStart()),
                                               static_cast<int>(selectionEnd()));
        selected.setCursorPosition(static_cast<int>(m_cursor));
        QAccessible::updateAccessibility(&selected);
    }
}

void SpotListView::selectAll() {
    select(0, textSize());
    shareSelection();
}

void SpotListView::copy() const {
    if (m_anchor != m_cursor)
        QGuiApplication::clipboard()->setText(selectedText());
}

void SpotListView::shareSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_anchor != m_cursor && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

QRectF SpotListView::characterRect(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, textSize());
    const int line = lineOf(position);
    const qsizetype column = position - m_lineStarts.at(line);
    const LineGlyphs& glyphs = glyphsOf(line);
    const qreal left = glyphs.columnX(column);
    const qreal right = column < glyphs.length() ? glyphs.columnX(column + 1) : left + m_charWidth;
    return QRectF(textLeft() + left, rowTop(line), right - left, m_rowHeight);
}

void SpotListView::ensureVisible(qsizetype position) {
    const int line = lineOf(std::clamp<qsizetype>(position, 0, textSize()));
    QScrollBar* vertical = verticalScrollBar();
    if (line < vertical->value())
        vertical->setValue(line);
    else if (line >= vertical->value() + vertical->pageStep())
        vertical->setValue(line - vertical->pageStep() + 1);
}

qsizetype SpotListView::lineEnd(int line) const {
    return m_lineStarts.at(line) + m_lines.at(line).size();
}

int SpotListView::lineOf(qsizetype position) const {
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return static_cast<int>(after - m_lineStarts.begin()) - 1;
}

const LineGlyphs& SpotListView::glyphsOf(int line) const {
    const QString& text = m_lines.at(line);
    if (const auto found = m_glyphs.constFind(text); found != m_glyphs.constEnd())
        return **found;
    std::shared_ptr<const LineGlyphs> glyphs = m_previousGlyphs.take(text);
    if (!glyphs)
        glyphs = std::make_shared<const LineGlyphs>(text, font(), m_raw);
    return **m_glyphs.insert(text, std::move(glyphs));
}

const LineGlyphs& SpotListView::markerOf(SpotLineRole role) const {
    std::shared_ptr<const LineGlyphs>& marker = m_markers[int(role)];
    if (!marker)
        marker = std::make_shared<const LineGlyphs>(QString(SpotLineMarker(role)), font(), m_raw);
    return *marker;
}

qreal SpotListView::textLeft() const {
    return Margin + markerWidth() - horizontalScrollBar()->value();
}

int SpotListView::rowTop(int line) const {
    return Margin + (line - firstVisibleLine()) * m_rowHeight;
}

int SpotListView::lineAt(qreal y) const {
    // The room above the first line in view belongs to it: the line above is out of view.
    const int row = std::max(0, static_cast<int>(std::floor((y - Margin) / m_rowHeight)));
    return std::clamp(firstVisibleLine() + row, 0, lineCount() - 1);
}

qsizetype SpotListView::positionAt(QPointF point) const {
    const int line = lineAt(point.y());
    return m_lineStarts.at(line) + glyphsOf(line).boundaryAt(point.x() - textLeft());
}

void SpotListView::selectWordAt(QPointF point) {
    const int line = lineAt(point.y());
    const QString& text = m_lines.at(line);
    const qsizetype start = m_lineStarts.at(line);
    if (text.isEmpty()) {
        select(start, start);
        return;
    }
    // A word is a run of characters that are not blanks, or a run of blanks.
    const qsizetype column = glyphsOf(line).characterAt(point.x() - textLeft());
    const bool blank = text.at(column).isSpace();
    qsizetype from = column;
    while (from > 0 && text.at(from - 1).isSpace() == blank)
        --from;
    qsizetype to = column + 1;
    while (to < text.size() && text.at(to).isSpace() == blank)
        ++to;
    select(start + from, start + to);
}

void SpotListView::selectLineAt(QPointF point) {
    const int line = lineAt(point.y());
    select(m_lineStarts.at(line), lineEnd(line));
}

void SpotListView::fontChanged() {
    const QFontMetricsF metrics(font());
    m_raw = QRawFont::fromFont(font());
    m_rowHeight = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
    m_ascent = static_cast<int>(std::round(metrics.ascent()));
    m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(u'M'));
    m_glyphs.clear();
    m_previousGlyphs.clear();
    m_markers.clear();
    m_widestLaidOut = 0;
    updateScrollBars();
    updateGeometry();
    viewport()->update();
}

void SpotListView::setPreferredLineLength(int characters) {
    m_preferredLineLength = characters;
    updateGeometry();
}

QSize SpotListView::sizeHint() const {
    QSize wanted = QAbstractScrollArea::sizeHint();
    // The marker column, and one character more than the lines: the room a selection marks the
    // line break in.
    if (m_preferredLineLength > 0)
        wanted.setWidth(
            static_cast<int>(std::ceil(2 * Margin + markerWidth() + (m_preferredLineLength + 1) * m_charWidth)) +
            2 * frameWidth() + verticalScrollBar()->sizeHint().width());
    return wanted;
}

void SpotListView::updateScrollBars() {
    const int rows = std::max(1, (viewport()->height() - 2 * Margin) / m_rowHeight);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, lineCount() - rows));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    const qreal contentWidth = 2 * Margin + markerWidth() + std::max(longestLine() * m_charWidth, m_widestLaidOut);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, static_cast<int>(std::ceil(contentWidth)) - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(static_cast<int>(std::ceil(m_charWidth)));
}

void SpotListView::paintEvent(QPaintEvent* event) {
    // A paint of the whole box lets go of the lines the paints before it laid out, and so does
    // any paint once scrolling has laid out many more lines than the box shows.
    const bool whole = event->rect().contains(viewport()->rect());
    const qsizetype keptLines = 4 * qsizetype(verticalScrollBar()->pageStep()) + 64;
    if (whole || m_glyphs.size() > keptLines)
        m_previousGlyphs = std::exchange(m_glyphs, {});
    QPainter painter(viewport());
    const QPalette& colours = palette();
    // As in a text box, a selection shows in the inactive colours while the focus is elsewhere.
    const QPalette::ColorGroup selectionColours = !isEnabled() ? QPalette::Disabled
                                                  : hasFocus() ? QPalette::Active
                                                               : QPalette::Inactive;
    const qreal left = textLeft();
    const qreal visibleLeft = event->rect().left();
    const qreal visibleRight = event->rect().right() + 1;
    const qsizetype selectedFrom = selectionStart();
    const qsizetype selectedTo = selectionEnd();
    // The colour of each role, worked out once for the paint.
    constexpr int Roles = int(SpotLineRole::Faded) + 1;
    QColor roleColours[Roles];
    for (int role = 0; role < Roles; ++role)
        roleColours[role] = SpotLineColour(SpotLineRole(role), colours);
    const qreal markerLeft = left - markerWidth();
    const bool markersInView = markerLeft < visibleRight && markerLeft + m_charWidth > visibleLeft;
    qreal widest = whole ? 0 : m_widestLaidOut;
    for (int line = lineAt(event->rect().top()); line < lineCount(); ++line) {
        const int top = rowTop(line);
        if (top > event->rect().bottom())
            break;
        const LineGlyphs& glyphs = glyphsOf(line);
        widest = std::max(widest, glyphs.width());
        const qreal baseline = top + m_ascent;
        const SpotLineRole role = roleOf(line);
        painter.setPen(roleColours[int(role)]);
        if (role != SpotLineRole::Plain && markersInView)
            markerOf(role).draw(painter, markerLeft, baseline, visibleLeft, visibleRight);
        const qsizetype start = m_lineStarts.at(line);
        const qsizetype end = lineEnd(line);
        if (selectedFrom >= selectedTo || selectedTo < start || selectedFrom > end) {
            glyphs.draw(painter, left, baseline, visibleLeft, visibleRight);
            continue;
        }
        const QBrush highlight = colours.brush(selectionColours, QPalette::Highlight);
        glyphs.drawSelected(painter, left, baseline, visibleLeft, visibleRight,
                            LineSelection{std::max(selectedFrom, start) - start, std::min(selectedTo, end) - start,
                                          qreal(top), qreal(m_rowHeight), highlight,
                                          colours.color(selectionColours, QPalette::HighlightedText)});
        // A character's width for the line break when the selection goes on beyond it.
        if (selectedTo > end)
            painter.fillRect(QRectF(left + glyphs.columnX(glyphs.length()), top, m_charWidth, m_rowHeight), highlight);
    }
    m_previousGlyphs.clear();
    // A line wider than its characters make it (one drawn with wider glyphs than the box's font
    // has) widens the scrolled range while it is in view.
    if (widest != m_widestLaidOut) {
        m_widestLaidOut = widest;
        updateScrollBars();
    }
}

void SpotListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SpotListView::scrollContentsBy(int dx, int dy) {
    // What stays in view moves as it is drawn; only what comes into view is drawn anew. The room
    // above the first line stays empty: nothing moves into it.
    const QRect belowTopMargin = viewport()->rect().adjusted(0, Margin, 0, 0);
    viewport()->scroll(dx, dy * m_rowHeight, belowTopMargin);
}

void SpotListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fontChanged();
}

void SpotListView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void SpotListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SpotListView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_anchor != m_cursor) {
        emit selectionActivated();
    } else {
        // The arrows and the page keys scroll; every other key is the window's.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SpotListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    const bool thirdClick = m_sinceDoubleClick.isValid() &&
                            m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval() &&
                            (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    m_sinceDoubleClick.invalidate();
    if (thirdClick) {
        selectLineAt(point);
        shareSelection();
        return;
    }
    const qsizetype position = positionAt(point);
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : position, position);
    m_dragging = true;
}

void SpotListView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    extendDragTo(event->position());
    if (viewport()->rect().contains(event->position().toPoint()))
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(AutoScrollInterval, this);
}

void SpotListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_autoScroll.stop();
    shareSelection();
}

void SpotListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_dragging = false;
    selectWordAt(event->position());
    shareSelection();
    m_doubleClickPoint = event->position();
    m_sinceDoubleClick.start();
    emit wordDoubleClicked();
}

void SpotListView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl and the wheel make the text larger or smaller, as in a text box.
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0 && font().pointSizeF() > 0) {
        QFont larger = font();
        larger.setPointSizeF(std::clamp(larger.pointSizeF() + steps, MinimumPointSize, MaximumPointSize));
        setFont(larger);
    }
    event->accept();
}

bool SpotListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    // Over the marker column, the tip says what the line's marker and colour mean.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString meaning = help->pos().x() < textLeft() && help->pos().x() >= textLeft() - markerWidth()
                                ? SpotLineMeaning(roleOf(lineAt(help->pos().y())))
                                : QString();
    if (meaning.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), meaning, viewport());
    return true;
}

void SpotListView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(m_anchor != m_cursor);
    menu.addAction(tr("Select All"), this, [this] { selectAll(); })->setShortcut(QKeySequence::SelectAll);
    // Opened by the mouse, the menu is of the line under the pointer (the event comes from the
    // viewport, in its coordinates); from the keyboard, of the cursor's line.
    emit contextMenuShowing(&menu,
                            event->reason() == QContextMenuEvent::Mouse ? lineAtPoint(event->pos()) : cursorLine());
    menu.exec(event->globalPos());
}

void SpotListView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // A drag whose release went to another window (one that opened meanwhile) ends here.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_dragging = false;
        m_autoScroll.stop();
        return;
    }
    // While a drag goes on beyond the box, the box scrolls towards the pointer a line at a time.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    const QRect inside = viewport()->rect();
    if (point.y() < inside.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > inside.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < inside.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.x() > inside.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    extendDragTo(point);
}

void SpotListView::extendDragTo(QPointF point) {
    select(m_anchor, positionAt(point));
}

} // namespace tarnlight
