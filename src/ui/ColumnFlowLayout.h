// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLayout>
#include <QList>

namespace tarnlight {

// Lays its widgets (the frames of a settings page), in their order, into as many columns of equal
// width as the width gives room for, each frame at its own height, and splits them among the
// columns so that the tallest column is as short as it can be. In a narrow page the frames stand
// in one column, which a scroll area around the page scrolls.
class ColumnFlowLayout : public QLayout {
public:
    explicit ColumnFlowLayout(QWidget* parent = nullptr);
    ~ColumnFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Arrangement {
        int columns = 1;
        int columnWidth = 0;
        // The index of each column's first item, and one past the last item at the end.
        QList<int> firstItems;
        int height = 0;
    };
    // How the items stand in the contents width given.
    Arrangement arrange(int width) const;
    int itemHeight(int index, int width) const;
    // The width of the widest item: the width it asks for, or the least it takes.
    int widestItem(bool wished) const;
    // The room between columns and between the frames of a column.
    int gap() const;

    QList<QLayoutItem*> m_items;
};

} // namespace tarnlight
