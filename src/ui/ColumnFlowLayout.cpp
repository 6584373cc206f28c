// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ColumnFlowLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace tarnlight {

// Frames are placed by one calculation, arrange, which picks the number of columns, their width
// and the split of the items for a given contents width. Both the height reported for a width and
// the final placement come from it, so the two agree as long as the items measure the same. No
// arrangement is kept between calls. The layout owns its items until takeAt hands one over.
ColumnFlowLayout::ColumnFlowLayout(QWidget* parent) : QLayout(parent) {}

ColumnFlowLayout::~ColumnFlowLayout() {
    // This frees the layout items; a widget's item does not delete its widget.
    qDeleteAll(m_items);
}

void ColumnFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int ColumnFlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* ColumnFlowLayout::itemAt(int index) const {
    // Qt walks a layout until it gets null, so an index past the end has to answer null.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* ColumnFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ColumnFlowLayout::gap() const {
    if (spacing() >= 0)
        return spacing();
    // A style may answer -1 for a spacing it does not fix, and without a parent there is no style
    // to ask; both end at 6.
    const int styled = parentWidget() ? parentWidget()->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) : -1;
    return styled >= 0 ? styled : 6;
}

int ColumnFlowLayout::widestItem(bool wished) const {
    int widest = 0;
    // The wished width is raised to the item's minimum where its hint is smaller.
    for (const QLayoutItem* item : m_items)
        widest = std::max(widest, wished ? item->sizeHint().expandedTo(item->minimumSize()).width()
                                         : item->minimumSize().width());
    return widest;
}

int ColumnFlowLayout::itemHeight(int index, int width) const {
    const QLayoutItem* item = m_items.at(index);
    // An item whose text wraps grows taller as the column narrows, so it is asked for its height
    // at that very width.
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

ColumnFlowLayout::Arrangement ColumnFlowLayout::arrange(int width) const {
    Arrangement arrangement;
    const int n = count();
    // A column is as wide as the widest frame needs at the least.
    const int widest = std::max(1, widestItem(false));
    const int space = gap();
    // Columns and the gaps between them must fit: with width 1000, widest 300 and gap 10, 1010 /
    // 310 gives 3 columns, each (1000 - 20) / 3 = 326 wide. At width 200 the division gives 0,
    // which is raised to one column of 300, wider than the room. There are never more columns than
    // items, which the split below relies on.
    arrangement.columns = std::clamp((width + space) / (widest + space), 1, std::max(1, n));
    arrangement.columnWidth = std::max(widest, (width - (arrangement.columns - 1) * space) / arrangement.columns);
    QList<int> heights;
    for (int index = 0; index < n; ++index)
        heights.append(itemHeight(index, arrangement.columnWidth));
    // The range excludes `to`, and the gap counts only between items: heights 100 and 50 with gap
    // 10 make 160.
    auto stacked = [&](int from, int to) {
        int height = 0;
        for (int index = from; index < to; ++index)
            height += heights.at(index) + (index > from ? space : 0);
        return height;
    };
    // The split of items [from, n) into `columns` columns whose tallest column is shortest: a few
    // frames only, so every split is tried.
    struct Split {
        int height;
        QList<int> firstItems;
    };
    // A lambda cannot name itself, so it is passed in as self. The last column takes all items
    // left and adds n as the end mark.
    auto best = [&](auto& self, int from, int columns) -> Split {
        if (columns == 1)
            return {stacked(from, n), {from, n}};
        Split chosen{std::numeric_limits<int>::max(), {}};
        // The limit leaves at least one item for each further column. Heights 100, 50, 80 with gap
        // 10 in two columns: splitting after the first gives max(100, 140) = 140, after the second
        // max(160, 80) = 160, so the result is 140 with first items 0, 1, 3. On a tie the earlier
        // split stays.
        for (int next = from + 1; next <= n - (columns - 1); ++next) {
            Split rest = self(self, next, columns - 1);
            rest.height = std::max(rest.height, stacked(from, next));
            if (rest.height < chosen.height) {
                rest.firstItems.prepend(from);
                chosen = rest;
            }
        }
        return chosen;
    };
    // An empty layout counts as one column from 0 to 0, in which nothing is placed.
    const Split split = n == 0 ? Split{0, {0, 0}} : best(best, 0, arrangement.columns);
    arrangement.firstItems = split.firstItems;
    arrangement.height = split.height;
    return arrangement;
}

QSize ColumnFlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    // The margins are added here because heightForWidth takes them off again before arranging.
    const int width = widestItem(true) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize ColumnFlowLayout::minimumSize() const {
    // No height of its own: in a wide page the columns are short, in a narrow one the page scrolls.
    const QMargins margins = contentsMargins();
    return {widestItem(false) + margins.left() + margins.right(), 0};
}

bool ColumnFlowLayout::hasHeightForWidth() const {
    return true;
}

int ColumnFlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return arrange(width - margins.left() - margins.right()).height + margins.top() + margins.bottom();
}

Qt::Orientations ColumnFlowLayout::expandingDirections() const {
    return Qt::Horizontal;
}

void ColumnFlowLayout::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const Arrangement arrangement = arrange(inside.width());
    const int space = gap();
    // The list has one entry more than there are columns, so each column's end is the next entry.
    for (int column = 0; column + 1 < arrangement.firstItems.size(); ++column) {
        const int x = inside.left() + column * (arrangement.columnWidth + space);
        int y = inside.top();
        for (int index = arrangement.firstItems.at(column); index < arrangement.firstItems.at(column + 1); ++index) {
            const int height = itemHeight(index, arrangement.columnWidth);
            m_items.at(index)->setGeometry(QRect(x, y, arrangement.columnWidth, height));
            y += height + space;
        }
    }
}

} // namespace tarnlight
