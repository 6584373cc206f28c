// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotLog.h"

#include "settings/Controls.h"
#include "spots/SpotList.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/StringHelpers.h"

namespace tarnlight {

namespace {

// The spot's own line in a log format; text and raw lines begin with the time of writing.
QString LogLine(const SpotPtr& spot, int formatCode, const QString& writtenAt) {
    switch (formatCode) {
    case LogFormatComma:
        return SpotToDelimitedText(spot, QStringLiteral(","));
    case LogFormatTab:
        return SpotToDelimitedText(spot, QStringLiteral("\t"));
    case LogFormatPipe:
        return SpotToDelimitedText(spot, QStringLiteral("|"));
    case LogFormatRaw:
        return writtenAt + QStringLiteral(":  ") + spot->Spot;
    default:
        return writtenAt + QStringLiteral(":  ") + SpotToListLine(spot);
    }
}

// Adds the text as one line: a line break inside it would split the record in two.
void AddLine(QByteArray& bytes, const QString& line) {
    bytes += OneLine(line).toUtf8();
    bytes.append("\r\n", 2);
}

// A spot's extra line before or after its own, unless it is blank.
void AddExtraLine(QByteArray& bytes, const QString& line) {
    if (!line.trimmed().isEmpty())
        AddLine(bytes, line);
}

} // namespace

void WriteSpotsToFile(const SpotCollection& colSpots, const QString& path, int formatCode) {
    if (colSpots.isEmpty() || path.trimmed().isEmpty())
        return;
    // One write is one moment: its lines share the time, which is read and formatted once.
    const QString writtenAt = FormatGeneralDate(clock().LocalNow());
    QByteArray bytes;
    for (const SpotPtr& spot : colSpots) {
        if (!spot)
            continue;
        AddExtraLine(bytes, spot->LogLinePreceeding);
        AddLine(bytes, LogLine(spot, formatCode, writtenAt));
        AddExtraLine(bytes, spot->LogLineFollowing);
    }
    // All of the lines or none of them: a full disk never leaves half a spot in the log.
    AppendToLogFile(QStringLiteral("WriteSpotsToFile"), path.trimmed(), bytes);
}

void WriteSpotLog(const Controls& controls, int logNumber, const SpotCollection& colSpots) {
    QString fileName;
    int formatCode = LogFormatText;
    if (logNumber == 1 || logNumber == 2) {
        const bool first = logNumber == 1;
        if (!Ticked(first ? controls.chkEnableLogging1 : controls.chkEnableLogging2))
            return;
        fileName = (first ? controls.txtLogFile1 : controls.txtLogFile2).value().trimmed();
        if (fileName.isEmpty())
            return;
        const int option = first ? controls.optLogFormat1 : controls.optLogFormat2;
        formatCode = option >= LogFormatText && option <= LogFormatPipe ? option : LogFormatText;
    } else if (logNumber == RawSpotLog) {
        fileName = QStringLiteral("RawSpots.txt");
        formatCode = LogFormatRaw;
    } else {
        return;
    }
    WriteSpotsToFile(colSpots, AppFilePath(fileName), formatCode);
}

} // namespace tarnlight
