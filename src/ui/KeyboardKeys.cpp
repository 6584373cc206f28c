// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyboardKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <algorithm>

namespace tarnlight {

namespace {

using Letters = QSet<QChar>;

enum class Choice { WordStartsOnly, AnyLetter };

// The caption with an Alt key letter marked, the letter taken; the caption as it is when it has
// one already (that letter taken) or none is free.
QString WithKey(const QString& caption, Letters& taken, Choice choice = Choice::AnyLetter) {
    if (const QChar set = MnemonicOf(caption); !set.isNull()) {
        taken.insert(set);
        return caption;
    }
    auto free = [&](qsizetype at) {
        return caption.at(at).isLetterOrNumber() && !taken.contains(caption.at(at).toLower());
    };
    auto startsWord = [&](qsizetype at) { return at == 0 || !caption.at(at - 1).isLetterOrNumber(); };
    qsizetype chosen = -1;
    for (qsizetype at = 0; at < caption.size() && chosen < 0; ++at)
        if (free(at) && startsWord(at))
            chosen = at;
    for (qsizetype at = 0; at < caption.size() && chosen < 0 && choice == Choice::AnyLetter; ++at)
        if (free(at))
            chosen = at;
    if (chosen < 0)
        return caption;
    taken.insert(caption.at(chosen).toLower());
    return QString(caption).insert(chosen, u'&');
}

// The control a label beside it names: one that takes the focus and carries no caption of its own.
QWidget* Named(QLayoutItem* item) {
    QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget) ||
        !(widget->focusPolicy() & Qt::TabFocus))
        return nullptr;
    return widget;
}

void SetBuddy(QLayoutItem* labelItem, QLayoutItem* fieldItem) {
    auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
    if (label && !label->buddy())
        if (QWidget* field = Named(fieldItem))
            label->setBuddy(field);
}

// Each label of a form row names the box of its row; a label elsewhere names the box after it.
void SetBuddies(QWidget& page) {
    for (QLayout* layout : page.findChildren<QLayout*>()) {
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            for (int row = 0; row < form->rowCount(); ++row)
                SetBuddy(form->itemAt(row, QFormLayout::LabelRole), form->itemAt(row, QFormLayout::FieldRole));
        } else {
            for (int index = 0; index + 1 < layout->count(); ++index)
                SetBuddy(layout->itemAt(index), layout->itemAt(index + 1));
        }
    }
}

// The controls of a page that carry a caption of their own, in the order they take letters: the
// main ones first as listed, then buttons, the labels of boxes, check boxes and last option
// buttons (the arrow keys move within a group), each kind in the order laid out.
QList<QWidget*> CaptionedControls(QWidget& page, const QStringList& mainControls) {
    auto rank = [&](QWidget* widget) {
        const qsizetype main = mainControls.indexOf(widget->objectName());
        if (main >= 0)
            return static_cast<int>(main);
        const int kinds = static_cast<int>(mainControls.size());
        if (qobject_cast<QPushButton*>(widget))
            return kinds;
        if (qobject_cast<QLabel*>(widget))
            return kinds + 1;
        return qobject_cast<QCheckBox*>(widget) ? kinds + 2 : kinds + 3;
    };
    QList<QWidget*> controls;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        auto* label = qobject_cast<QLabel*>(widget);
        if ((button && !button->text().isEmpty()) || (label && label->buddy()))
            controls.append(widget);
    }
    std::stable_sort(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) { return rank(a) < rank(b); });
    return controls;
}

// The main controls take their letters first. Then every other control whose caption has a free
// word start takes it, so the letters go to as many controls as they can, and the rest take any
// free letter of theirs.
void AssignOnPage(QWidget& page, Letters taken, const QStringList& mainControls) {
    SetBuddies(page);
    auto give = [&](QWidget* widget, Choice choice) {
        widget->setProperty("text", WithKey(widget->property("text").toString(), taken, choice));
    };
    QList<QWidget*> others = CaptionedControls(page, mainControls);
    while (!others.isEmpty() && mainControls.contains(others.first()->objectName()))
        give(others.takeFirst(), Choice::AnyLetter);
    for (const Choice choice : {Choice::WordStartsOnly, Choice::AnyLetter})
        for (QWidget* widget : others)
            give(widget, choice);
}

} // namespace

QChar MnemonicOf(const QString& caption) {
    for (qsizetype at = 0; at + 1 < caption.size(); ++at) {
        if (caption.at(at) != u'&')
            continue;
        if (caption.at(at + 1) != u'&')
            return caption.at(at + 1).toLower();
        ++at; // "&&" is a plain "&".
    }
    return {};
}

void AssignKeyboardKeys(QTabWidget& tabs, const QList<QAbstractButton*>& outsideTheTabs,
                        const QStringList& mainControls) {
    Letters everywhere;
    for (int tab = 0; tab < tabs.count(); ++tab)
        tabs.setTabText(tab, WithKey(tabs.tabText(tab), everywhere));
    for (QAbstractButton* button : outsideTheTabs)
        button->setText(WithKey(button->text(), everywhere));
    // A control's letter never shadows one that works from every tab.
    for (int tab = 0; tab < tabs.count(); ++tab)
        AssignOnPage(*tabs.widget(tab), everywhere, mainControls);
}

} // namespace tarnlight
