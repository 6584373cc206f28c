// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>

namespace tarnlight {

// Where secrets are kept: the desktop's secret store in the application, an in-memory one in
// tests. Calls are synchronous and bounded in time.
class PasswordStore {
public:
    enum class Result { Ok, NotFound, Unavailable };

    virtual ~PasswordStore() = default;

    // Fills secret with the value stored under key (Ok), or reports that there is none.
    virtual Result Read(const QString& key, QString& secret) = 0;
    // Stores secret under key; an empty secret removes the entry.
    virtual Result Write(const QString& key, const QString& secret) = 0;

    // True the first time only: the store's absence is reported once for as long as it lives.
    bool FirstUnavailableNotice() { return !std::exchange(m_unavailableNoticed, true); }

private:
    bool m_unavailableNoticed = false;
};

} // namespace tarnlight
