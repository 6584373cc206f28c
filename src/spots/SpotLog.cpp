#include "spots/SpotLog.h"

#include "settings/Controls.h"
#include "spots/SpotList.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/StringHelpers.h"

#include <QFile>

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

// Writes the text as one line: a line break inside it would split the record in two.
bool WriteLine(QFile& file, const QString& line) {
    QByteArray bytes = OneLine(line).toUtf8();
    bytes.append("\r\n", 2);
    return file.write(bytes) == bytes.size();
}

// A spot's extra line before or after its own, unless it is blank.
bool WriteExtraLine(QFile& file, const QString& line) {
    return line.trimmed().isEmpty() || WriteLine(file, line);
}

} // namespace

void WriteSpotsToFile(const SpotCollection& colSpots, const QString& path, int formatCode) {
    if (colSpots.isEmpty() || path.trimmed().isEmpty())
        return;
    QFile file(path.trimmed());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write is one moment: its lines share the time, which is read and formatted once.
    const QString writtenAt = FormatGeneralDate(clock().LocalNow());
    for (const SpotPtr& spot : colSpots) {
        if (!spot)
            continue;
        if (!WriteExtraLine(file, spot->LogLinePreceeding) || !WriteLine(file, LogLine(spot, formatCode, writtenAt)) ||
            !WriteExtraLine(file, spot->LogLineFollowing))
            return;
    }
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
