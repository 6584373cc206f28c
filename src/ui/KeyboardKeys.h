// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace tarnlight {

// The Alt key letter a caption carries ("&" before it), lower case; a null character when none.
QChar MnemonicOf(const QString& caption);

// Gives every tab, every button outside the tabs and every captioned control on a tab an Alt key
// letter of its own: the tabs and the buttons outside them first, then on each tab the main
// controls named (by objectName, in that order), then its buttons, the labels of its text boxes,
// its check boxes and its option buttons, each kind in the order laid out. A control's letter is
// the first free one that starts a word of its caption, else any free letter of it; the controls
// that find no free letter go without. Letters already set in a caption are kept. A label beside
// a text box is made the box's buddy, so its letter moves the focus into the box.
void AssignKeyboardKeys(QTabWidget& tabs, const QList<QAbstractButton*>& outsideTheTabs,
                        const QStringList& mainControls);

} // namespace tarnlight
