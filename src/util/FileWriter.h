// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarnlight {

// Writes files on a worker thread of its own, so that a busy disk never holds up the thread that
// asks: the jobs ("append these bytes to this file", "replace this file with these bytes") are
// carried out one after the other, in the order they were asked, whichever thread asked them.
// A failure is told through the job's teller, on the worker thread: an append that fails leaves the
// file as it was (see AppendToFile) and is told only when it is the first of a run of failures of
// that file; a replacement is atomic (see WriteFileAtomically) and every failure of it is told.
// A job asked from a teller, on the worker thread itself, is carried out at once: what it writes
// lands right after the jobs before the failure.
// The queue holds at most capBytes of waiting bytes (a single larger job goes in alone): while it
// is full, the asking thread waits for room, the only time it waits.
class FileWriter {
public:
    // Tells the reason a job failed; runs on the worker thread.
    using Teller = std::function<void(const QString& reason)>;

    static constexpr std::int64_t DefaultCapBytes = 32 * 1024 * 1024;

    explicit FileWriter(std::int64_t capBytes = DefaultCapBytes);
    // Carries out every job asked, however long the disk takes, and ends the worker.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Append(const QString& path, QByteArray bytes, Teller tellFirstFailure);
    void Replace(const QString& path, QByteArray bytes, Teller tellFailure);

    // Waits until the jobs asked so far are carried out, at most for the bound; false when some
    // are still waiting then. True at once on the worker thread.
    bool WaitUntilWritten(std::chrono::milliseconds bound);
    // The same for the jobs asked so far of one file: no wait when none of them is left.
    bool WaitUntilWritten(const QString& path, std::chrono::milliseconds bound);
    // The bytes of the jobs not yet carried out.
    std::int64_t PendingBytes() const;
    // How many threads wait for room in a full queue.
    int WaitingAskers() const;

private:
    struct Job {
        bool replace = false;
        QString path;
        QByteArray bytes;
        Teller tell;
    };

    void Ask(Job job);
    void CarryOut(const Job& job);
    void Run();
    // Waits for the last job asked of the file, or of all files when path is null.
    bool WaitFor(const QString* path, std::chrono::milliseconds bound);

    const std::int64_t m_capBytes;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_room;
    std::condition_variable m_progress;
    std::deque<Job> m_jobs;
    std::int64_t m_pendingBytes = 0;
    // Jobs are numbered from 1 in the order asked; they are done in that order.
    std::uint64_t m_asked = 0;
    std::uint64_t m_done = 0;
    // The number of the last job not yet done of each file.
    QHash<QString, std::uint64_t> m_lastJobOf;
    int m_waitingAskers = 0;
    bool m_stopping = false;
    // The files whose last append failed; touched on the worker thread only.
    QSet<QString> m_failingAppends;
    std::thread m_thread;
};

// The program's one file writer, for every log file and the alerts listing; it lives as long as
// the process.
FileWriter& fileWriter();

// Waits until the writes asked so far are on disk (at most for the bound), for a reader of one of
// the program's own files; false when the disk has not taken them all by then.
bool WaitForFileWrites(std::chrono::milliseconds bound = std::chrono::seconds(10));
// The same for the writes asked so far of one file: a reader of a file seldom written waits for
// nothing while the spot logs are busy.
bool WaitForFileWrites(const QString& path, std::chrono::milliseconds bound = std::chrono::seconds(10));

// At exit: waits for the writes still queued, at most for the bound, and says on the standard
// error stream when they could not all be written.
void FinishFileWrites(std::chrono::milliseconds bound = std::chrono::seconds(15));

// Finishes the writes when it goes. Made just after the instance lock, it goes just before it: the
// folder stays this instance's until its last lines are on disk, whatever was logged on the way out.
struct FileWritesFinishedBeforeUnlock {
    FileWritesFinishedBeforeUnlock() = default;
    FileWritesFinishedBeforeUnlock(const FileWritesFinishedBeforeUnlock&) = delete;
    FileWritesFinishedBeforeUnlock& operator=(const FileWritesFinishedBeforeUnlock&) = delete;
    ~FileWritesFinishedBeforeUnlock() { FinishFileWrites(); }
};

} // namespace tarnlight
