// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedMonitorServices.h"
#include "support/TempAppFolder.h"

#include <QStringList>

namespace tarnlight::test {

// A Monitor in a fresh application folder, with the clock standing at 18 December 2026 10:00:00
// local time, a recording view, sound player and in-memory secret store, and scripted callees.
struct MonitorHarness {
    TempAppFolder folder;
    FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0))};
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    ScriptedMonitorServices services;
    Monitor monitor{view, sound, passwords};

    MonitorHarness() { monitor.SetServices(services); }

    WindowState& state() { return monitor.state(); }
    Controls& controls() { return monitor.controls(); }

    // The event log's messages without their time stamps; a separator entry reads " ".
    QStringList eventLog() const { return EventLogMessages(folder); }
};

} // namespace tarnlight::test
