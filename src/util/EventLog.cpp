// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/EventLog.h"

#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventSlices.h"
#include "util/PathHelpers.h"
#include "util/TextFiles.h"
#include "util/TextHelpers.h"

#include <QSet>
#include <cstdio>

namespace tarnlight {

namespace {

// The files whose last append failed: a failure is told once, not at every append while it lasts.
QSet<QString>& FailingFiles() {
    static QSet<QString> files;
    return files;
}

// Appends, and says whether this failure is the first of its run (to be told).
bool Append(const QString& path, const QByteArray& bytes, QString& reason, bool& tell) {
    const bool appended = AppendToFile(path, bytes, &reason);
    tell = !appended && !FailingFiles().contains(path);
    if (appended)
        FailingFiles().remove(path);
    else
        FailingFiles().insert(path);
    return appended;
}

} // namespace

void WriteToEventLog(const QString& fileName, const QString& message) {
    WriteToEventLog(fileName, QStringList{message});
}

void WriteToEventLog(const QString& fileName, const QStringList& messages) {
    if (messages.isEmpty())
        return;
    // The log must never become a failure of the routine that writes to it.
    try {
        const QString name = fileName.trimmed();
        const QString path = AppFilePath(name.isEmpty() ? QStringLiteral("TarnlightEventLog.txt") : name);
        const QString stamp = FormatGeneralDate(clock().LocalNow()) + QStringLiteral(": ");
        QString lines;
        for (const QString& message : messages)
            lines += (message.isEmpty() ? QStringLiteral(" ") : stamp + StripControlCharacters(message, true)) +
                     QStringLiteral("\r\n");
        QString reason;
        bool tell = false;
        if (!Append(path, lines.toUtf8(), reason, tell) && tell)
            std::fprintf(stderr, "WriteToEventLog Error, Number=%d Error=%s: %s\n", FileAccessFailureNumber,
                         qUtf8Printable(reason), qUtf8Printable(path));
    } catch (...) {
    }
}

void WriteToEventLog(const QString& fileName, const QStringList& messages, EventSlices* slices) {
    constexpr qsizetype EntriesPerSlice = 250;
    if (!slices || messages.size() <= EntriesPerSlice) {
        WriteToEventLog(fileName, messages);
        return;
    }
    for (qsizetype first = 0; first < messages.size(); first += EntriesPerSlice) {
        WriteToEventLog(fileName, messages.mid(first, EntriesPerSlice));
        slices->Between();
    }
}

bool AppendToLogFile(const QString& routine, const QString& path, const QByteArray& bytes) {
    QString reason;
    bool tell = false;
    if (Append(path, bytes, reason, tell))
        return true;
    if (tell)
        LogFailure(routine, Failure{FileAccessFailureNumber, reason + QStringLiteral(": ") + path});
    return false;
}

void LogFailure(const QString& routine, const Failure& failure, QString* errString) {
    if (errString)
        *errString = failure.description;
    WriteToEventLog(QString(), routine + QStringLiteral(" Error, Number=") + QString::number(failure.number) +
                                   QStringLiteral(" Error=") + failure.description);
}

} // namespace tarnlight
