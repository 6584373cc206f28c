// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Controls.h"

#include <QHash>
#include <QObject>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QWidget;

namespace tarnlight {

// Binds the widgets below a root widget to the Controls members of the same objectName, both ways:
// a line edit to a text member, a check box to a check member (0, 1, 2 = greyed), and the radio
// buttons "<name>_0", "<name>_1", ... to an option member (the checked index, -1 when none is).
// The Controls values are shown at once; from then on a change on either side reaches the other
// side immediately. Showing a value does not write it back, so there are no loops.
class ControlBinder : public QObject {
    Q_OBJECT

public:
    ControlBinder(Controls& controls, QWidget& root, QObject* parent = nullptr);

private:
    void bindText(Controls::Text& member, QLineEdit* edit);
    void bindCheck(Controls::Check& member, QCheckBox* box);
    void bindOption(Controls::Option& member, QWidget& root);
    void show(const QString& name);

    static void showCheck(QCheckBox* box, int value);
    static void showOption(QButtonGroup* group, int index);

    Controls& m_controls;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QCheckBox*> m_boxes;
    QHash<QString, QButtonGroup*> m_groups;
    bool m_showing = false;
};

} // namespace tarnlight
