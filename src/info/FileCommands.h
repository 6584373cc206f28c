// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class PasswordStore;

// The user guide in the application folder; the user guide buttons show only when it is there.
inline const QString UserGuideFileName = QStringLiteral("Tarnlight_InstallationAndUserGuide.pdf");

// A button that opens one of the system's own files in the text editor.
struct FixedFileCommand {
    QString button;       // the button's objectName
    QString fileName;     // in the application folder
    QString messageStart; // the start of the message when the file is not there
    QString caption;      // the message's caption
};

// The buttons that view the event log, the settings, websites and callsign list files, the
// alerts listing and the gateway spot log.
const QList<FixedFileCommand>& FixedFileCommands();

// Opens the command's file in the text editor after saving the settings, so that the editor shows
// what is on screen; a missing file gets a message instead.
void ViewFixedFile(const FixedFileCommand& command, const Controls& controls, PasswordStore& passwords,
                   MonitorView& view);

// Spot log 1 or 2 (txtLogFile1 or txtLogFile2) in the text editor; nothing when the box is empty.
// A log named without a folder lies in the application folder, as when it is written.
void ViewLogFile(int logNumber, const Controls& controls, MonitorView& view);

// Deletes spot log 1 or 2 after the user confirmed it.
void DeleteLogFile(int logNumber, const Controls& controls, MonitorView& view);

// The alert sound (txtAlertSound) or the gateway sound (txtGatewaySound) chosen with the
// file-open dialog. A file in the application folder is kept by its name, any other by its path.
void SelectAlertSound(Controls& controls, MonitorView& view);
void SelectGatewaySound(Controls& controls, MonitorView& view);

// Spot log 1 or 2 chosen with the file-save dialog. A name chosen without an extension takes the
// current log's extension, else ".TXT"; the folder rule is the sounds' one.
void SelectLogFile(int logNumber, Controls& controls, MonitorView& view);

// Opens the user guide with the desktop's default handler, or says that it is missing.
void ViewUserGuide(MonitorView& view);

} // namespace tarnlight
