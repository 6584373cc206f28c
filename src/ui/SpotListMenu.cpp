// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SpotListMenu.h"

#include "shell/Monitor.h"
#include "ui/SpotListView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace tarnlight {

namespace {
// Offers the actions on a spot in the list's context menu, and tuning also by a shortcut of the
// window with the same key. Both find the spot from a line's number together with its text. The
// menu keeps the spot found when it was built, while the shortcut looks it up anew at each press.
const QKeySequence TuneKey(Qt::CTRL | Qt::Key_T);
}

void AddSpotActions(QMenu& menu, int line, const SpotListView& list, Monitor& monitor) {
    const QString lineText = list.lineText(line);
    const SpotPtr spot = monitor.SpotOfListLine(line, lineText);
    menu.addSeparator();
    // The menu owns each action. It is returned so that a caller can add a shortcut or override
    // the enabling done here.
    auto add = [&menu, &spot](const QString& caption, const QString& tip, auto action) {
        QAction* added = menu.addAction(caption, &menu, action);
        added->setToolTip(tip);
        added->setStatusTip(tip);
        added->setEnabled(spot != nullptr);
        return added;
    };
    add(QObject::tr("&Tune"), QObject::tr("Set the radio to this spot's frequency and mode."), [&monitor, spot] {
        monitor.TuneSpot(spot);
    })->setShortcut(TuneKey);
    // Replaces the enabling done by add: a designator of blanks alone also disables the action.
    add(QObject::tr("Open &Summit Page"), QObject::tr("Open the page of this spot's summit on the web."),
        [&monitor, spot] { monitor.OpenSummitPage(spot); })
        ->setEnabled(spot && !spot->SummitDesignator.trimmed().isEmpty());
    add(QObject::tr("Open Callsign &Lookup"), QObject::tr("Look up this spot's station on the web."),
        [&monitor, spot] { monitor.OpenCallsignLookup(spot); });
    // The text was taken when the menu was built, so a list updated meanwhile does not change what
    // is copied.
    add(QObject::tr("Copy Li&ne"), QObject::tr("Copy this spot's line to the clipboard."),
        [lineText] { QGuiApplication::clipboard()->setText(lineText); });
    add(QObject::tr("Copy C&allsign"), QObject::tr("Copy this spot's station to the clipboard."),
        [spot] { QGuiApplication::clipboard()->setText(spot ? spot->Station.trimmed() : QString()); });
    menu.setToolTipsVisible(true);
}

void AddTuneShortcut(QWidget& window, const SpotListView& list, Monitor& monitor) {
    auto* tune = new QAction(QObject::tr("Tune"), &window);
    tune->setShortcut(TuneKey);
    // The list and monitor are held by reference and must outlive this connection.
    QObject::connect(tune, &QAction::triggered, &window, [&list, &monitor] {
        if (!list.isVisible())
            return;
        const int line = list.cursorLine();
        monitor.TuneSpot(monitor.SpotOfListLine(line, list.lineText(line)));
    });
    window.addAction(tune);
}

} // namespace tarnlight
