// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/FileWriter.h"

#include "util/Failure.h"
#include "util/TextFiles.h"

#include <cstdio>

namespace tarnlight {

FileWriter::FileWriter(std::int64_t capBytes) : m_capBytes(capBytes) {
    m_thread = std::thread([this] { Run(); });
}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so that the worker cannot miss it between testing its condition and
        // falling asleep.
        m_stopping = true;
    }
    m_work.notify_one();
    // Run returns only once the queue is empty, so this lasts until the last queued job is done.
    m_thread.join();
}

void FileWriter::Append(const QString& path, QByteArray bytes, Teller tellFirstFailure) {
    Ask(Job{false, path, std::move(bytes), std::move(tellFirstFailure)});
}

void FileWriter::Replace(const QString& path, QByteArray bytes, Teller tellFailure) {
    Ask(Job{true, path, std::move(bytes), std::move(tellFailure)});
}

void FileWriter::Ask(Job job) {
    // A teller that asks for a write runs on the worker: waiting here for room would never end,
    // since only the worker makes room.
    if (std::this_thread::get_id() == m_thread.get_id()) {
        CarryOut(job);
        return;
    }
    // Taken now, because the job is moved into the queue before its size is added to the pending
    // bytes.
    const std::int64_t size = job.bytes.size();
    std::unique_lock lock(m_mutex);
    // With a cap of 100 and 80 bytes pending, a job of 30 waits until at most 70 are left, and one
    // of 150 until none are.
    if (m_pendingBytes > 0 && m_pendingBytes + size > m_capBytes) {
        // The disk does not keep up: better to hold the asker than to drop its lines.
        ++m_waitingAskers;
        m_room.wait(lock, [&] { return m_pendingBytes == 0 || m_pendingBytes + size <= m_capBytes; });
        --m_waitingAskers;
    }
    // Numbered under the same lock that queues it, so that a job's number matches its place in the
    // queue.
    m_lastJobOf.insert(job.path, ++m_asked);
    m_jobs.push_back(std::move(job));
    m_pendingBytes += size;
    lock.unlock();
    m_work.notify_one();
}

void FileWriter::CarryOut(const Job& job) {
    QString reason;
    if (job.replace) {
        if (!WriteFileAtomically(job.path, job.bytes, &reason) && job.tell)
            job.tell(reason);
        return;
    }
    if (AppendToFile(job.path, job.bytes, &reason)) {
        m_failingAppends.remove(job.path);
        return;
    }
    const bool firstOfRun = !m_failingAppends.contains(job.path);
    // Noted before the teller runs: if the teller appends to this same file and fails again, that
    // failure is not told, which would otherwise recurse.
    m_failingAppends.insert(job.path);
    if (firstOfRun && job.tell)
        job.tell(reason);
}

void FileWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Awake without a job means stopping; jobs still queued are carried out first.
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Released during the disk work, so that other threads can go on queueing jobs.
        lock.unlock();
        CarryOut(job);
        lock.lock();
        // The bytes count until they are written: they are held in memory till then.
        m_pendingBytes -= job.bytes.size();
        ++m_done;
        // A later job of the same file keeps the entry: with jobs 1 and 3 for one file, finishing
        // 1 leaves the 3.
        if (const auto last = m_lastJobOf.constFind(job.path); last != m_lastJobOf.cend() && *last == m_done)
            m_lastJobOf.erase(last);
        // All are woken, since each asker waits for room for a different size.
        m_room.notify_all();
        m_progress.notify_all();
    }
}

bool FileWriter::WaitUntilWritten(std::chrono::milliseconds bound) {
    return WaitFor(nullptr, bound);
}

bool FileWriter::WaitUntilWritten(const QString& path, std::chrono::milliseconds bound) {
    return WaitFor(&path, bound);
}

bool FileWriter::WaitFor(const QString* path, std::chrono::milliseconds bound) {
    if (std::this_thread::get_id() == m_thread.get_id())
        return true;
    std::unique_lock lock(m_mutex);
    // A file with no job left gives 0, which m_done has always reached. Jobs asked later have
    // higher numbers and do not prolong the wait.
    const std::uint64_t last = path ? m_lastJobOf.value(*path, 0) : m_asked;
    return m_progress.wait_for(lock, bound, [&] { return m_done >= last; });
}

std::int64_t FileWriter::PendingBytes() const {
    const std::lock_guard lock(m_mutex);
    return m_pendingBytes;
}

int FileWriter::WaitingAskers() const {
    const std::lock_guard lock(m_mutex);
    return m_waitingAskers;
}

FileWriter& fileWriter() {
    // Never destroyed: a write asked while the process ends still finds its writer.
    static FileWriter* writer = new FileWriter;
    return *writer;
}

bool WaitForFileWrites(std::chrono::milliseconds bound) {
    return fileWriter().WaitUntilWritten(bound);
}

bool WaitForFileWrites(const QString& path, std::chrono::milliseconds bound) {
    return fileWriter().WaitUntilWritten(path, bound);
}

void FinishFileWrites(std::chrono::milliseconds bound) {
    if (WaitForFileWrites(bound))
        return;
    std::fprintf(stderr,
                 "FinishFileWrites Error, Number=%d Error=the disk did not take the last %lld bytes of the log files "
                 "within %lld seconds; they are lost\n",
                 FileAccessFailureNumber, static_cast<long long>(fileWriter().PendingBytes()),
                 static_cast<long long>(bound.count() / 1000));
}

} // namespace tarnlight
