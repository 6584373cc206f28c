// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/SpotLineRole.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnlight {

// A change of the shown spot list: `removed` lines from line `at` (counted from 0, the heading's
// included) give way to `lines`, each with its role. A line given again as the same text only
// takes its new role.
struct SpotListSplice {
    int at = 0;
    int removed = 0;
    QStringList lines;
    QList<SpotLineRole> roles;
};

// Everything the core asks of the screen and the user. The main window implements it; tests use
// a recording view that answers dialogs from a script.
class MonitorView {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel };
    enum class Button { Ok, Cancel };
    // What the text box selected: the selected text, where it starts in the whole text, and the
    // whole text (lines separated by line feeds).
    struct TextSelection {
        QString selected;
        int start = 0;
        QString text;
    };

    virtual ~MonitorView() = default;

    // Shows or hides a control by its objectName (status labels, picDownload, buttons). The two
    // user guide buttons are "cmdViewUserGuide_0" and "cmdViewUserGuide_1".
    virtual void SetControlVisible(const QString& objectName, bool visible) = 0;
    virtual void SetControlEnabled(const QString& objectName, bool enabled) = 0;
    // Gives the keyboard focus to a control by its objectName.
    virtual void SetControlFocus(const QString& objectName) = 0;

    virtual void SetSpotListText(const QString& text) = 0;
    // Shows the spot list as its lines, which joined with CR LF make its text. A screen that can
    // take lines keeps what it laid out for the lines it showed before.
    virtual void SetSpotListLines(const QStringList& lines) { SetSpotListText(lines.join(QStringLiteral("\r\n"))); }
    // The role of each line of the spot list, in the order of its lines; a text or lines written
    // since show as Plain until their roles follow.
    virtual void SetSpotListRoles(const QList<SpotLineRole>& roles) { Q_UNUSED(roles); }
    // Changes the shown spot list in place by the splices, in order. A pass changes a few lines of
    // a long list this way: new ones at the top, trimmed ones at the bottom, a changed spot's
    // line, a line that stops being new or fades.
    virtual void SpliceSpotListLines(const QList<SpotListSplice>& splices) = 0;
    // The word a double-click selected in the spot list, with its place in the list's text.
    virtual TextSelection SpotListSelection() const = 0;
    // A decision line of the gateway (see gateway/GatewayDecisions.h) for the list of its recent
    // decisions; a view without that list ignores it.
    virtual void ShowGatewayDecision(const QString& line) { Q_UNUSED(line); }
    // Fills lstWebsites with these lines, in order; an empty list leaves it empty.
    virtual void SetWebsitesList(const QStringList& lines) = 0;
    // The text of the selected line of lstWebsites; empty when none is selected.
    virtual QString SelectedWebsiteLine() const = 0;
    virtual void SetUTCTimeText(const QString& text) = 0;
    // Shows the rig's status line (its frequency, no connection, why a spot was not tuned); an
    // empty text hides it, as while no rig control is chosen.
    virtual void SetRigStatus(const QString& text) { Q_UNUSED(text); }
    virtual void SetWindowTitle(const QString& title) = 0;
    virtual void SetProgramTitle(const QString& text) = 0;
    virtual void SetBusy(bool busy) = 0;

    // Centres the window on the screen's available area and shows it.
    virtual void ShowCentered() = 0;
    virtual bool IsMinimized() const = 0;
    // Brings a minimised window back to its normal state and to the front.
    virtual void RestoreWindow() = 0;
    virtual int CurrentTab() const = 0;
    virtual void SetCurrentTab(int tab) = 0;

    virtual Button ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons = Buttons::Ok) = 0;
    // Empty when the user cancels.
    virtual QString ChooseOpenFile(const QString& title, const QString& initialPath, const QString& filter) = 0;
    virtual QString ChooseSaveFile(const QString& title, const QString& initialPath, const QString& filter) = 0;

    // Opens a URL or document with the desktop's default handler.
    virtual bool OpenInViewer(const QString& urlOrPath) = 0;
    // Opens a text file in the desktop's text editor.
    virtual bool ViewTextFile(const QString& path) = 0;

    // Sets the caption of a status label by its objectName; a screen without the label ignores it.
    virtual void SetControlText(const QString& objectName, const QString& text) {
        Q_UNUSED(objectName);
        Q_UNUSED(text);
    }
};

} // namespace tarnlight
