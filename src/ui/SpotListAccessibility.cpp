// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpotListAccessibility.h"

#include "ui/SpotListView.h"

#include <QAccessibleWidget>

namespace tarnlight {

namespace {

// Answers a screen reader's questions about a SpotListView by passing them on to the view, so no
// text, cursor or selection is held here that could fall behind it. SpotListView's constructor
// installs the factory below, which wraps a view in this adapter; Qt then reaches the text half
// through interface_cast. Offsets are positions in the lines joined by line feeds, narrowed from
// qsizetype to int for Qt's interface.
class SpotListAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SpotListAccessible(SpotListView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? view()->text() : QAccessibleWidget::text(kind);
    }
    // The class has two bases at different addresses, so the void pointer must be made from the
    // text base, not from this.
    void* interface_cast(QAccessible::InterfaceType kind) override {
        if (kind == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    // The view has at most one selection: an index other than 0, or an empty selection, gives 0
    // and 0.
    void selection(int index, int* start, int* end) const override {
        const bool selected = index == 0 && selectionCount() == 1;
        *start = selected ? static_cast<int>(view()->selectionStart()) : 0;
        *end = selected ? static_cast<int>(view()->selectionEnd()) : 0;
    }
    int selectionCount() const override { return view()->selectionStart() < view()->selectionEnd() ? 1 : 0; }
    void addSelection(int start, int end) override { view()->select(start, end); }
    // Collapses the selection onto the cursor, which therefore stays where it is.
    void removeSelection(int) override { view()->select(view()->cursorPosition(), view()->cursorPosition()); }
    void setSelection(int, int start, int end) override { view()->select(start, end); }
    int cursorPosition() const override { return static_cast<int>(view()->cursorPosition()); }
    void setCursorPosition(int position) override { view()->select(position, position); }
    QString text(int start, int end) const override { return view()->textBetween(start, end); }
    int characterCount() const override { return static_cast<int>(view()->textSize()); }
    // The view measures in viewport coordinates; fractional edges are rounded outwards, then
    // shifted by the viewport's origin on the screen.
    QRect characterRect(int offset) const override {
        const QRect inViewport = view()->characterRect(offset).toAlignedRect();
        return inViewport.translated(view()->viewport()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override { view()->ensureVisible(start); }
    // The whole text is reported as one run without attributes, whatever the offset.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    SpotListView* view() const { return static_cast<SpotListView*>(widget()); }
};

} // namespace

// The name check is what makes the static cast valid; a null result leaves other classes to Qt's
// other factories.
QAccessibleInterface* SpotListAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String(SpotListView::staticMetaObject.className()) && object && object->isWidgetType())
        return new SpotListAccessible(static_cast<SpotListView*>(object));
    return nullptr;
}

} // namespace tarnlight
