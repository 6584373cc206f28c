// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace tarnlight {

ControlBinder::ControlBinder(Controls& controls, QWidget& root, QObject* parent)
    : QObject(parent), m_controls(controls) {
    for (const QString& name : controls.names()) {
        Controls::MemberBase* member = controls.member(name);
        switch (member->kind()) {
        case Controls::Kind::Text:
            if (auto* edit = root.findChild<QLineEdit*>(name))
                bindText(static_cast<Controls::Text&>(*member), edit);
            break;
        case Controls::Kind::Check:
            if (auto* box = root.findChild<QCheckBox*>(name))
                bindCheck(static_cast<Controls::Check&>(*member), box);
            break;
        case Controls::Kind::Option:
            bindOption(static_cast<Controls::Option&>(*member), root);
            break;
        }
        show(name);
    }
    connect(&controls, &Controls::changed, this, &ControlBinder::show);
}

void ControlBinder::bindText(Controls::Text& member, QLineEdit* edit) {
    m_edits.insert(member.name(), edit);
    connect(edit, &QLineEdit::textChanged, this, [this, &member](const QString& text) {
        if (!m_showing)
            member = text;
    });
}

void ControlBinder::bindCheck(Controls::Check& member, QCheckBox* box) {
    m_boxes.insert(member.name(), box);
    // Qt numbers its states unchecked 0, partially checked 1, checked 2; a box's value is 1 when
    // ticked and 2 when greyed.
    connect(box, &QCheckBox::stateChanged, this, [this, &member](int state) {
        if (!m_showing)
            member = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
    });
}

void ControlBinder::bindOption(Controls::Option& member, QWidget& root) {
    // A group of its own, so that options of different groups never exclude each other, whatever
    // their parent widgets are.
    auto* group = new QButtonGroup(this);
    for (int i = 0;; ++i) {
        auto* button = root.findChild<QRadioButton*>(member.name() + QLatin1Char('_') + QString::number(i));
        if (!button)
            break;
        group->addButton(button, i);
    }
    if (group->buttons().isEmpty()) {
        delete group;
        return;
    }
    m_groups.insert(member.name(), group);
    // Read the whole group, not the toggled button: while one option replaces another, both
    // buttons report, and the group already knows the new choice.
    connect(group, &QButtonGroup::idToggled, this, [this, &member, group](int, bool) {
        if (!m_showing)
            member = group->checkedId();
    });
}

void ControlBinder::show(const QString& name) {
    // The widget follows the value as the logic set it; its own change signals are not fed back.
    const QScopedValueRollback showing(m_showing, true);
    const QVariant value = m_controls.member(name)->variant();
    if (QLineEdit* edit = m_edits.value(name)) {
        if (edit->text() != value.toString()) {
            edit->setText(value.toString());
            // A long path or template shows its beginning.
            edit->setCursorPosition(0);
        }
    } else if (QCheckBox* box = m_boxes.value(name)) {
        showCheck(box, value.toInt());
    } else if (QButtonGroup* group = m_groups.value(name)) {
        showOption(group, value.toInt());
    }
}

void ControlBinder::showCheck(QCheckBox* box, int value) {
    const Qt::CheckState state = value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked;
    // Greyed is a value a box can be given, not one the user cycles through: once the box has
    // left it, by the logic or by a click, clicks only tick and untick.
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
}

void ControlBinder::showOption(QButtonGroup* group, int index) {
    if (group->checkedId() == index)
        return;
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No option (or one the group does not have): clear the group, which an exclusive group
    // only allows while it is not exclusive.
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace tarnlight
