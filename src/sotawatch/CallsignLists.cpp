// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/CallsignLists.h"

#include "util/AppFolder.h"
#include "util/Failure.h"
#include "util/MonitorView.h"
#include "util/PathHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextFiles.h"

#include <exception>

namespace tarnlight {

namespace {

// All three lists are read by base callsign and keyed by it, from the application folder.
int LoadList(const QString& fileName, TextCollection& collection, QString& errString) {
    return LoadCallsignListFile(AppFilePath(fileName), true, true, collection, errString);
}

// Only -1 counts as success. A result of 0, for a file that is not there, takes the error branch
// too, with an empty description.
void ReportReload(MonitorView& view, const QString& listName, const QString& title, int result,
                  const QString& errString) {
    if (result == -1)
        view.ShowMessage(title, QStringLiteral("The ") + listName + QStringLiteral(" file was reloaded successfully."),
                         MonitorView::Icon::Information);
    else
        view.ShowMessage(title,
                         QStringLiteral("Error occured while reloading the ") + listName + QStringLiteral(" file (") +
                             QString::number(result) + QStringLiteral("): ") + errString,
                         MonitorView::Icon::Exclamation);
}

} // namespace

// Only adds to the collection and never empties it, so a reload that should drop removed callsigns
// needs an empty collection from its caller.
int LoadCallsignListFile(const QString& path, bool useBaseCallsign, bool keyed, TextCollection& collection,
                         QString& errString) {
    errString.clear();
    const QString trimmedPath = path.trimmed();
    // A list file is optional: its absence gives 0 with errString empty, not a failure number.
    if (trimmedPath.isEmpty() || !FileExists(trimmedPath))
        return 0;
    try {
        QString text;
        // ReadTextFile gets errString itself, so its reason reaches the caller unchanged.
        if (!ReadTextFile(trimmedPath, text, errString))
            return FileAccessFailureNumber;
        for (const QString& line : SplitLines(text)) {
            const QString callsign = useBaseCallsign ? GetBaseCallsign(line.trimmed()) : line.trimmed();
            // Skips blank lines in both modes, not only where a base callsign came out empty.
            if (callsign.isEmpty())
                continue;
            // The key is the callsign after any reduction, so different lines with the same base
            // callsign meet under one key.
            collection.Add(callsign, keyed ? callsign : QString());
        }
        return -1;
    } catch (const std::exception& e) {
        // Exceptions end here as a number and a text, so callers need to check only the result.
        errString = QString::fromLocal8Bit(e.what());
        return UnexpectedFailureNumber;
    }
}

// This and the two loaders below differ only in the file name; results and errString come straight
// from LoadCallsignListFile.
int LoadKnownActivators(TextCollection& colKnownActivators, QString& errString) {
    return LoadList(KnownActivatorsFileName, colKnownActivators, errString);
}

int LoadExcludedActivators(TextCollection& colExcludedActivators, QString& errString) {
    return LoadList(ExcludedActivatorsFileName, colExcludedActivators, errString);
}

int LoadTrustedSpotters(TextCollection& colTrustedSpotters, QString& errString) {
    return LoadList(TrustedSpottersFileName, colTrustedSpotters, errString);
}

void ReportExcludedActivatorsReload(MonitorView& view, int result, const QString& errString) {
    ReportReload(view, QStringLiteral("excluded activators"), QStringLiteral("Reload Excluded Activators File"), result,
                 errString);
}

void ReportTrustedSpottersReload(MonitorView& view, int result, const QString& errString) {
    ReportReload(view, QStringLiteral("trusted spotters"), QStringLiteral("Reload Trusted Spotters File"), result,
                 errString);
}

} // namespace tarnlight
