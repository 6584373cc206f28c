// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/EventLog.h"

#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventSlices.h"
#include "util/FileWriter.h"
#include "util/PathHelpers.h"
#include "util/TextHelpers.h"

#include <cstdio>
#include <utility>

namespace tarnlight {

namespace {

QString EventLogPath(const QString& fileName) {
    const QString name = fileName.trimmed();
    return AppFilePath(name.isEmpty() ? QStringLiteral("TarnlightEventLog.txt") : name);
}

// What begins each entry: the local clock's time in the general form.
QString EntryStamp() {
    return FormatGeneralDate(clock().LocalNow()) + QStringLiteral(": ");
}

QByteArray Entries(const QStringList& messages, const QString& stamp) {
    QString lines;
    for (const QString& message : messages)
        lines += (message.isEmpty() ? QStringLiteral(" ") : stamp + StripControlCharacters(message, true)) +
                 QStringLiteral("\r\n");
    return lines.toUtf8();
}

QString FailureLine(const QString& routine, const Failure& failure) {
    return routine + QStringLiteral(" Error, Number=") + QString::number(failure.number) + QStringLiteral(" Error=") +
           failure.description;
}

// The event log cannot tell its own failure: the standard error stream does.
void AppendEntries(const QString& path, QByteArray entries) {
    fileWriter().Append(path, std::move(entries), [path](const QString& reason) {
        std::fprintf(stderr, "WriteToEventLog Error, Number=%d Error=%s: %s\n", FileAccessFailureNumber,
                     qUtf8Printable(reason), qUtf8Printable(path));
    });
}

// Logs a failed write of the file as the routine's failure. The writer tells it on its own thread,
// so the event log's path and the time are taken now, on the asking one.
FileWriter::Teller FailureLogger(const QString& routine, const QString& path) {
    return [routine, path, logPath = EventLogPath(QString()), stamp = EntryStamp()](const QString& reason) {
        const Failure failure{FileAccessFailureNumber, reason + QStringLiteral(": ") + path};
        AppendEntries(logPath, Entries({FailureLine(routine, failure)}, stamp));
    };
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
        AppendEntries(EventLogPath(fileName), Entries(messages, EntryStamp()));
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

void AppendToLogFile(const QString& routine, const QString& path, const QByteArray& bytes) {
    fileWriter().Append(path, bytes, FailureLogger(routine, path));
}

void ReplaceWholeFile(const QString& routine, const QString& path, const QByteArray& bytes) {
    fileWriter().Replace(path, bytes, FailureLogger(routine, path));
}

void LogFailure(const QString& routine, const Failure& failure, QString* errString) {
    if (errString)
        *errString = failure.description;
    WriteToEventLog(QString(), FailureLine(routine, failure));
}

} // namespace tarnlight
