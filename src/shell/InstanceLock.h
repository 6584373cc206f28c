// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// One Tarnlight per application folder: two of them would write the same settings, logs and
// lists over each other. The lock is the file "Tarnlight.lock" in the folder, held locked for as
// long as the program runs; the system lets it go when the process ends, however it ends. The
// file names the holder's process and whether it has a window, so that a second start can say
// who is there and `--reload` knows whom to ask.
class InstanceLock {
public:
    struct Holder {
        qint64 pid = 0;
        bool headless = false;
    };

    explicit InstanceLock(const QString& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock for this process. False when another process holds it (see Running) or the
    // lock file cannot be made (see Reason).
    bool Acquire(bool headless);
    // The process that holds the lock, when one does (pid 0 otherwise).
    Holder Running() const;
    // Whether Acquire failed because another process holds the lock.
    bool HeldElsewhere() const { return m_heldElsewhere; }
    // Why the lock could not be taken: the other instance, or the failure of the lock file.
    const QString& Reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

} // namespace tarnlight
