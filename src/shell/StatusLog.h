// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIODevice;

namespace tarnlight {

// The program without a window tells its status on standard error, one line each. Under the
// systemd journal each line starts with its priority ("<4>"), which the journal reads as the
// line's level.
class StatusLog {
public:
    enum class Priority { Error = 3, Warning = 4, Notice = 5, Info = 6 };

    // Writes to out, with the priority prefix when journal is true.
    StatusLog(QIODevice& out, bool journal);

    // True when standard error is the stream the journal gave this process (JOURNAL_STREAM names
    // its device and inode).
    static bool StandardErrorIsJournal();

    // One line: line breaks and other control characters of the text become blanks.
    void Write(Priority priority, const QString& text);

private:
    QIODevice& m_out;
    bool m_journal;
};

} // namespace tarnlight
