// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StatusLog.h"

#include <QIODevice>
#include <QStringList>
#include <sys/stat.h>

namespace tarnlight {

// Turns each status text into one UTF-8 line and writes it to a device held by reference, which
// must outlive the log. The journal choice is fixed at construction; StandardErrorIsJournal can
// supply it.
StatusLog::StatusLog(QIODevice& out, bool journal) : m_out(out), m_journal(journal) {}

bool StatusLog::StandardErrorIsJournal() {
    const QStringList stream = qEnvironmentVariable("JOURNAL_STREAM").split(u':');
    struct stat info = {};
    // An unset variable splits into one empty part, so it fails the size test.
    if (stream.size() != 2 || ::fstat(2, &info) != 0)
        return false;
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = stream.at(0).toULongLong(&deviceRead);
    const qulonglong inode = stream.at(1).toULongLong(&inodeRead);
    return deviceRead && inodeRead && device == info.st_dev && inode == info.st_ino;
}

void StatusLog::Write(Priority priority, const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    // Added after the blanking loop: "low" as a Warning becomes "<4>low".
    if (m_journal)
        line.prepend(u'<' + QString::number(static_cast<int>(priority)) + u'>');
    m_out.write(line.toUtf8() + '\n');
}

} // namespace tarnlight
