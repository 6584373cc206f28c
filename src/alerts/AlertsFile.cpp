// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsFile.h"

#include "util/AppFolder.h"
#include "util/EventLog.h"
#include "util/PathHelpers.h"
#include "util/StringHelpers.h"
#include "util/TextFiles.h"

namespace tarnlight {

namespace {
// Writes text files and builds the readable listing of the alerts. SaveTextToFile replaces a file
// whole or, when appending to one that exists, hands over to AppendTextToFile with a separator in
// front; both report a failure as a number and a description. WriteAlertsFile passes its finished
// listing to the file writer instead and returns no result to its caller.
const QString LineEnd = QStringLiteral("\r\n");

// Sets the description and returns the number in one step, so a caller can return the result
// directly. An empty description becomes the general text.
int AccessFailure(const QString& description, QString& errString) {
    errString = description.isEmpty() ? QStringLiteral("Path/File access error") : description;
    return FileAccessErrorNumber;
}

QString AlertLine(const SOTAAlert& alert) {
    QString line = alert.UTCAlertTimeStr + u' ' + alert.Station + u' ' + alert.SummitDesignator;
    const QString comment =
        QStringLiteral(" Comment: [") + alert.Comment + QStringLiteral("] (Posted by ") + alert.Spotter + u')';
    if (alert.IsSelfSpotAlert)
        return line + QStringLiteral(" *Self-spot Alert* Self-spot") + comment;
    // The unit is added here because the page reader cuts "point" and "points" from the
    // description, which then ends in the bare number.
    const QString& description = alert.SummitDescription;
    const QString unit = description.size() < 2       ? QString()
                         : description.endsWith(u'1') ? QStringLiteral("point")
                                                      : QStringLiteral("points");
    return line + u' ' + description + u' ' + unit + comment;
}
} // namespace

int AppendTextToFile(const QString& path, const QString& text, QString& errString) {
    errString.clear();
    // A file marked read-only is left alone, also by a user whose rights would let a write through.
    if (IsReadOnlyFile(path))
        return AccessFailure(QString(), errString);
    QString reason;
    return AppendToFile(path, text.toUtf8(), &reason) ? -1 : AccessFailure(reason + QStringLiteral(": ") + path, errString);
}

int SaveTextToFile(const QString& fileName, const QString& text, bool append, QString& errString) {
    errString.clear();
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return 0;
    const QString path = AppFilePath(name);
    // Appending to a missing file falls through to the whole-file write, so a new file does not
    // begin with a separator.
    if (append && FileExists(path))
        return AppendTextToFile(path, LineEnd + QString(44, u'=') + LineEnd + text, errString);
    QString reason;
    if (WriteTextFileAtomically(path, text, &reason))
        return -1;
    // The old file stays as it was; the log says which file could not be replaced, and why.
    const int number = AccessFailure(reason + QStringLiteral(": ") + path, errString);
    LogFailure(QStringLiteral("SaveTextToFile"), Failure{number, errString});
    return number;
}

void WriteAlertsFile(const QString& fileName, const AlertCollection& colAlerts) {
    QString listing;
    QString previousDate;
    bool anyHeading = false;
    for (const SOTAAlertPtr& alert : colAlerts) {
        if (!alert)
            continue;
        // Only the alert just before is compared, so the collection's order decides the headings:
        // dates A, A, B, A give three. Leading alerts with an empty date text get none.
        if (alert->UTCAlertDateStr != previousDate) {
            // The spacer line goes between groups, not above the first heading.
            if (anyHeading)
                listing += u' ' + LineEnd;
            listing += QStringLiteral("===== ") + OneLine(alert->UTCAlertDateStr) + QStringLiteral(" =====") + LineEnd;
            anyHeading = true;
        }
        previousDate = alert->UTCAlertDateStr;
        listing += OneLine(AlertLine(*alert)) + LineEnd;
    }
    const QString name = fileName.trimmed();
    // Written as SaveTextToFile writes a whole file, and its failure logged under that name.
    ReplaceWholeFile(QStringLiteral("SaveTextToFile"),
                     AppFilePath(name.isEmpty() ? QStringLiteral("SOTAAlerts.txt") : name), listing.toUtf8());
}

} // namespace tarnlight
