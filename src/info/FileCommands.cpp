// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/FileCommands.h"

#include "settings/Controls.h"
#include "settings/SettingsCatalogue.h"
#include "util/AppFolder.h"
#include "util/FileWriter.h"
#include "util/MonitorView.h"
#include "util/PathHelpers.h"

#include <QDir>

namespace tarnlight {

namespace {
const QString AllFilesFilter = QStringLiteral("All Files (*)");

// The box of spot log 1 or 2, of const or changeable controls.
template <typename C> auto& logFileBox(int logNumber, C& controls) {
    // Every number other than 1 picks the second box. The reference keeps the constness of the
    // controls passed in, so the view and delete commands can only read the box, while
    // SelectLogFile can assign to it.
    return logNumber == 1 ? controls.txtLogFile1 : controls.txtLogFile2;
}

// The application folder as the file dialogs write folders: absolute, without a trailing "/".
QString appFolderPath() {
    // chosenFileText compares this text with a cleaned folder path, so both sides must go through
    // cleanPath: "/opt/app/" and "/opt/app" would otherwise count as different folders.
    return QDir::cleanPath(QDir(AppFolder()).absolutePath());
}

// What a chooser puts into its box: the bare name of a file in the application folder, the full
// path of any other.
QString chosenFileText(const QString& chosen) {
    // With the application folder "/opt/app", "/opt/app/spots.txt" becomes "spots.txt", but
    // "/opt/app/logs/spots.txt" keeps its full path, because the whole folder part must match and
    // not just its beginning.
    return QDir::cleanPath(GetFolderPart(chosen)) == appFolderPath() ? GetFileNamePart(chosen) : chosen;
}

void selectSound(const QString& title, Controls::Text& box, MonitorView& view) {
    const QString chosen =
        view.ChooseOpenFile(title, AppFolder(), QStringLiteral(".Wav Files (*.wav);;") + AllFilesFilter);
    // An empty choice leaves the box as it was.
    if (!chosen.isEmpty())
        box = chosenFileText(chosen);
}
} // namespace

const QList<FixedFileCommand>& FixedFileCommands() {
    // The list is built on the first call and shared by all later ones, so the reference handed
    // out stays valid between calls. Each third text ends in a space because ViewFixedFile puts
    // the path straight after it, followed by " does not exist."
    static const QList<FixedFileCommand> commands = {
        {QStringLiteral("cmdViewEventLog"), QStringLiteral("TarnlightEventLog.txt"),
         QStringLiteral("The event log file "), QStringLiteral("View Event Log")},
        {QStringLiteral("cmdViewExcludedActivatorsFile"), QStringLiteral("SOTAExcludedActivators.txt"),
         QStringLiteral("The excluded activators file "), QStringLiteral("View Excluded Activators File")},
        {QStringLiteral("cmdViewGatewaySpotLog"), QStringLiteral("GatewaySpotLog.txt"),
         QStringLiteral("The gateway spot log file "), QStringLiteral("View Gateway Spot Log")},
        {QStringLiteral("cmdViewKnownActivatorsFile"), QStringLiteral("SOTAActivators.txt"),
         QStringLiteral("The known activators file "), QStringLiteral("View Known Activators File")},
        {QStringLiteral("cmdViewSettingsFile"), QStringLiteral("Tarnlight.INI"), QStringLiteral("The settings file "),
         QStringLiteral("View Settings File")},
        {QStringLiteral("cmdViewSotawatchAlertsFile"), QStringLiteral("SOTAAlerts.txt"),
         QStringLiteral("The Sotawatch alerts file "), QStringLiteral("View Sotawatch Alerts File")},
        {QStringLiteral("cmdViewTrustedSpottersFile"), QStringLiteral("SOTATrustedSpotters.txt"),
         QStringLiteral("The trusted spotters file "), QStringLiteral("View Trusted Spotters File")},
        {QStringLiteral("cmdViewWebsitesFile"), QStringLiteral("SOTAWebsites.INI"),
         QStringLiteral("The websites file "), QStringLiteral("View Websites File")},
    };
    return commands;
}

// Looks for the file before anything is saved, so a missing settings file is reported here and not
// created by the save further down.
void ViewFixedFile(const FixedFileCommand& command, const Controls& controls, PasswordStore& passwords,
                   MonitorView& view) {
    const QString path = AppFilePath(command.fileName);
    // The viewer shows what the program has written so far.
    WaitForFileWrites(path);
    if (!FileExists(path)) {
        view.ShowMessage(command.caption, command.messageStart + path + QStringLiteral(" does not exist."),
                         MonitorView::Icon::Exclamation);
        return;
    }
    QString errString;
    // The save runs whichever file was asked for, and before the viewer opens, so that the
    // settings file is written from the current controls before it is shown.
    SaveSettings(AppFilePath(SettingsFileName), controls, passwords, errString);
    view.ViewTextFile(path);
}

void ViewLogFile(int logNumber, const Controls& controls, MonitorView& view) {
    // A box that is empty or holds only blanks ends the command without a message; a name whose
    // file is missing gets one.
    const QString name = logFileBox(logNumber, controls).value().trimmed();
    if (name.isEmpty())
        return;
    const QString path = AppFilePath(name);
    WaitForFileWrites(path);
    if (FileExists(path))
        view.ViewTextFile(path);
    else
        view.ShowMessage(QStringLiteral("View Log File"), QStringLiteral("The log file does not exist."),
                         MonitorView::Icon::Information);
}

void DeleteLogFile(int logNumber, const Controls& controls, MonitorView& view) {
    const MonitorView::Button answer = view.ShowMessage(
        QStringLiteral("Delete Log File"), QStringLiteral("Are you sure that you want to delete the log file?"),
        MonitorView::Icon::Question, MonitorView::Buttons::OkCancel);
    if (answer != MonitorView::Button::Ok)
        return;
    // The box is read only after the user has confirmed, so the name used is the one it holds at
    // that moment.
    const QString name = logFileBox(logNumber, controls).value().trimmed();
    if (name.isEmpty())
        return;
    // Spots already asked to be logged are written first, so that none of them starts a new file.
    const QString path = AppFilePath(name);
    WaitForFileWrites(path);
    DeleteFile(path);
}

void SelectAlertSound(Controls& controls, MonitorView& view) {
    selectSound(QStringLiteral("Choose a sound file"), controls.txtAlertSound, view);
}

void SelectGatewaySound(Controls& controls, MonitorView& view) {
    selectSound(QStringLiteral("Choose a sound file to play when the gateway sends a spot to Sotawatch"),
                controls.txtGatewaySound, view);
}

void SelectLogFile(int logNumber, Controls& controls, MonitorView& view) {
    // Bound as a reference because the result is written back through it at the end; until then a
    // cancelled dialog leaves the box untouched.
    Controls::Text& box = logFileBox(logNumber, controls);
    const QString current = box.value().trimmed();
    // Taken from the old name before the dialog opens, so that a new name typed without an
    // extension keeps the kind of file used so far. With an empty box it stays empty and "TXT" is
    // used below: "/data/v1.2/spots" becomes "/data/v1.2/spots.TXT".
    const QString defaultExtension = current.isEmpty() ? QString() : GetExtension(current).trimmed();
    QString chosen =
        view.ChooseSaveFile(QStringLiteral("Choose a log file"), current.isEmpty() ? AppFolder() : AppFilePath(current),
                            QStringLiteral(".TXT Files (*.TXT);;.CSV Files (*.CSV);;") + AllFilesFilter);
    if (chosen.isEmpty())
        return;
    // Only the file's own name counts: a point in a folder name is no extension.
    if (!GetFileNamePart(chosen).contains(u'.'))
        chosen += u'.' + (defaultExtension.isEmpty() ? QStringLiteral("TXT") : defaultExtension);
    // Shortened only after the extension is complete, so the box receives the final name. Only the
    // box changes here; no log file is created or renamed.
    box = chosenFileText(chosen);
}

// Unlike ViewFixedFile, this neither waits for pending writes nor saves the settings, and it opens
// the guide through OpenInViewer instead of the text viewer.
void ViewUserGuide(MonitorView& view) {
    const QString path = AppFilePath(UserGuideFileName);
    if (FileExists(path))
        view.OpenInViewer(path);
    else
        view.ShowMessage(QStringLiteral("View User Guide"),
                         QStringLiteral("The User Guide file ") + path + QStringLiteral(" does not exist."),
                         MonitorView::Icon::Exclamation);
}

} // namespace tarnlight
