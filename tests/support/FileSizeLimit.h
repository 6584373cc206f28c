// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/FileWriter.h"

#include <csignal>
#include <sys/resource.h>

namespace tarnlight::test {

// A disk that is full beyond a size, for as long as this lives: no file of this process can grow
// past the limit. The signal the system sends for such a write is ignored, so the write fails
// with an error (EFBIG) as one on a full disk fails with ENOSPC. The writes asked of the file
// writer while it lives meet the full disk, and only they.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        WaitForFileWrites();
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        WaitForFileWrites();
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace tarnlight::test
