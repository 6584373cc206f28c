#include "util/EventLog.h"

#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/PathHelpers.h"

#include <QFile>

namespace tarnlight {

void WriteToEventLog(const QString& fileName, const QString& message) {
    WriteToEventLog(fileName, QStringList{message});
}

void WriteToEventLog(const QString& fileName, const QStringList& messages) {
    if (messages.isEmpty())
        return;
    // The log must never become a failure of the routine that writes to it.
    try {
        const QString name = fileName.trimmed();
        QFile file(AppFilePath(name.isEmpty() ? QStringLiteral("TarnlightEventLog.txt") : name));
        if (IsReadOnlyFile(file.fileName()) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QString stamp = FormatGeneralDate(clock().LocalNow()) + QStringLiteral(": ");
        QString lines;
        for (const QString& message : messages)
            lines += (message.isEmpty() ? QStringLiteral(" ") : stamp + message) + QStringLiteral("\r\n");
        file.write(lines.toUtf8());
        file.close();
    } catch (...) {
    }
}

void LogFailure(const QString& routine, const Failure& failure, QString* errString) {
    if (errString)
        *errString = failure.description;
    WriteToEventLog(QString(), routine + QStringLiteral(" Error, Number=") + QString::number(failure.number) +
                                   QStringLiteral(" Error=") + failure.description);
}

} // namespace tarnlight
