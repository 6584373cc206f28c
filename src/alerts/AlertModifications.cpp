// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertModifications.h"

#include "alerts/AlertsFile.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/Failure.h"
#include "util/FileWriter.h"
#include "util/PathHelpers.h"
#include "util/TextFiles.h"

#include <QFile>

namespace tarnlight {

namespace {
constexpr qsizetype CommandLength = 5; // "ADD" or "DEL" and the delimiter
constexpr qint64 DelLineMinimumMinutes = 1440;
const QString LineEnd = QStringLiteral("\r\n");

QString ModificationsPath(const QString& path) {
    const QString name = path.trimmed();
    return AppFilePath(name.isEmpty() ? QStringLiteral("SOTAAlertModifications.txt") : name);
}

// The file's lines, trimmed, blank ones left out; false when the file is there but cannot be read.
// Each line is decoded on its own: one line in another encoding must not turn the non-ASCII
// characters of all the others, and with them their alert IDs, into different ones.
bool ReadLines(const QString& path, QStringList& lines, QString& errString) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        errString = file.errorString();
        return false;
    }
    for (const QByteArray& piece : bytes.split('\n')) {
        for (const QString& line : SplitLines(DecodeText(piece))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                lines.append(trimmed);
        }
    }
    return true;
}

// True when the file's last line has no line end (an edit, or an append cut short), so that a
// line appended to it would join it.
bool EndsInsideALine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return false;
    const QByteArray last = file.read(1);
    return last != "\n" && last != "\r";
}

struct Modification {
    QString command;
    SOTAAlert alert;
};

// The command in capitals and the alert of a line; false for a line too short to carry one.
bool ReadModification(const QString& line, Modification& modification) {
    if (line.size() <= CommandLength)
        return false;
    modification.command = line.left(3).toUpper();
    modification.alert.DelimitedData(line.mid(CommandLength));
    return true;
}

bool StaysInForce(const Modification& modification, qint32 maxMinutesAfterAlertTime, const QDateTime& utcNow,
                  const TextCollection& keysToDrop) {
    const QDateTime& alertTime = modification.alert.UTCAlertDateAndTime;
    if (!alertTime.isValid())
        return false;
    const qint64 minutesSince = WholeMinuteDifference(alertTime, utcNow);
    const qint32 own = modification.alert.MaxMinutesAfterAlertTime;
    const qint64 window = own < 1 ? maxMinutesAfterAlertTime : own;
    // A DEL line keeps its alert out for its first 24 hours whatever else is dropped for the
    // same key: the stored copy of a custom-window alert goes, the removal by a self-spot stays.
    const bool youngDelLine = modification.command == QStringLiteral("DEL") && minutesSince < DelLineMinimumMinutes;
    if (minutesSince < window)
        return youngDelLine || !keysToDrop.Contains(modification.alert.ID);
    return youngDelLine;
}
} // namespace

QString AlertModificationLine(const QString& command, const SOTAAlert& alert) {
    return command + SOTAAlert::DataDelimiter() + alert.DelimitedData();
}

void AppendAlertModifications(const QString& path, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    const QString file = ModificationsPath(path);
    // The file's end is read as the appends asked before left it.
    WaitForFileWrites(file);
    const QString text = (EndsInsideALine(file) ? LineEnd : QString()) + lines.join(LineEnd) + LineEnd;
    AppendToLogFile(QStringLiteral("AppendAlertModifications"), file, text.toUtf8());
}

void LoadAlertModifications(const QString& path, QStringList& lines, QString& errString) {
    errString.clear();
    const QString file = ModificationsPath(path);
    WaitForFileWrites(file);
    if (FileExists(file))
        ReadLines(file, lines, errString);
}

int PurgeAlertModifications(const QString& path, qint32 maxMinutesAfterAlertTime, const TextCollection& keysToDrop,
                            QString& errString) {
    errString.clear();
    const QString file = ModificationsPath(path);
    // The file is read and rewritten here: the appends asked before must be in it.
    WaitForFileWrites(file);
    if (!FileExists(file))
        return 0;
    const QDateTime utcNow = clock().UTCNow();
    if (!utcNow.isValid())
        return 0;
    QStringList lines;
    if (!ReadLines(file, lines, errString))
        return FileAccessErrorNumber;

    QStringList kept;
    for (const QString& line : lines) {
        Modification modification;
        if (ReadModification(line, modification) &&
            StaysInForce(modification, maxMinutesAfterAlertTime, utcNow, keysToDrop))
            kept.append(line);
    }
    if (kept.isEmpty()) {
        if (DeleteFile(file))
            return -1;
        errString = QStringLiteral("Path/File access error");
        return FileAccessErrorNumber;
    }
    return SaveTextToFile(file, kept.join(LineEnd) + LineEnd, false, errString);
}

void ApplyAlertModifications(const QStringList& lines, AlertCollection& colAlerts, TextCollection& colAlertStations) {
    for (const QString& line : lines) {
        Modification modification;
        if (!ReadModification(line, modification))
            continue;
        if (modification.command == QStringLiteral("DEL")) {
            colAlerts.Remove(modification.alert.ID);
        } else if (modification.command == QStringLiteral("ADD")) {
            auto alert = std::make_shared<SOTAAlert>(modification.alert);
            // An alert without an ID could not be told from the next copy of itself.
            if (alert->ID.isEmpty())
                continue;
            if (!colAlerts.Contains(alert->ID))
                colAlerts.AddBefore(1, alert, alert->ID);
            AddAlertStation(alert->stationBaseCallsign, colAlertStations);
        }
    }
}

TextCollection RemovedAlertIDs(const QStringList& lines) {
    TextCollection ids;
    for (const QString& line : lines) {
        Modification modification;
        if (ReadModification(line, modification) && modification.command == QStringLiteral("DEL"))
            ids.Add(modification.alert.ID, modification.alert.ID);
    }
    return ids;
}

} // namespace tarnlight
