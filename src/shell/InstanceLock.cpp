// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarnlight {

namespace {
// Lets one process at a time hold a folder, through an flock on a file in it. The lock lives with
// the open descriptor m_fd, so the file may stay behind on disk without meaning that anything
// runs. Acquire takes the lock and then writes the process number and mode into the file; Running
// checks the lock before it believes that text.
const QString LockFileName = QStringLiteral("Tarnlight.lock");
const QString HeadlessMode = QStringLiteral("headless");
const QString WindowMode = QStringLiteral("window");

QString SystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold the
// lock on after this process ends.
int OpenLockFile(const QString& path) {
    // Never through a link: the file is written to.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}
} // namespace

InstanceLock::InstanceLock(const QString& folder) : m_path(QDir(folder).filePath(LockFileName)) {}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::Acquire(bool headless) {
    m_fd = OpenLockFile(m_path);
    if (m_fd < 0) {
        m_reason = QStringLiteral("The lock file %1 cannot be opened: %2")
                       .arg(QDir::toNativeSeparators(m_path), SystemError());
        return false;
    }
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting; other errors
    // mean that locking itself failed.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        m_heldElsewhere = errno == EWOULDBLOCK;
        m_reason = m_heldElsewhere
                       ? QStringLiteral("Tarnlight is already running on the folder %1 (process %2); only one "
                                        "Tarnlight may use a folder at a time.")
                             .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()))
                             .arg(Running().pid)
                       : QStringLiteral("The lock file %1 cannot be locked: %2")
                             .arg(QDir::toNativeSeparators(m_path), SystemError());
        ::close(m_fd);
        // Keeps the destructor from closing the same number again, which could belong to another
        // file by then.
        m_fd = -1;
        return false;
    }
    const QByteArray text =
        QByteArray::number(::getpid()) + ' ' + (headless ? HeadlessMode : WindowMode).toLatin1() + '\n';
    // Written only once the lock is held, so a losing process cannot overwrite the holder's line.
    // Truncating first leaves no tail of a longer earlier one.
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) != text.size()) {
        // The lock holds all the same; only --reload would not find this process.
        m_reason = QStringLiteral("The lock file %1 cannot be written: %2")
                       .arg(QDir::toNativeSeparators(m_path), SystemError());
    }
    return true;
}

InstanceLock::Holder InstanceLock::Running() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Locked by someone else: only then does the file name a running process.
    const int fd = file.handle();
    // A shared lock is granted only when nobody holds the exclusive one. With m_fd open the test
    // is skipped: Acquire has either just been refused or holds the lock itself.
    if (m_fd < 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return {};
    }
    // "1234 headless" splits into process 1234 and the mode. An empty file gives process 0, which
    // RunReload takes as nothing running.
    const QStringList fields = QString::fromLatin1(file.read(64)).simplified().split(u' ');
    Holder holder;
    holder.pid = fields.value(0).toLongLong();
    holder.headless = fields.value(1) == HeadlessMode;
    return holder;
}

} // namespace tarnlight
