// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Headless.h"

#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/KeychainPasswordStore.h"
#include "settings/SettingsCatalogue.h"
#include "shell/HeadlessView.h"
#include "shell/InstanceLock.h"
#include "shell/Monitor.h"
#include "shell/ServiceManager.h"
#include "shell/SettingsReload.h"
#include "shell/StatusLog.h"
#include "spots/SilentSoundPlayer.h"
#include "util/AppFolder.h"
#include "util/CloseSignals.h"
#include "util/FileWriter.h"
#include "util/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tarnlight {

namespace {

QString FolderName(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

// Standard error as a device, unbuffered, with the journal's priorities when it is the journal.
struct StandardError {
    StandardError() : log(file, StatusLog::StandardErrorIsJournal()) {
        file.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QFile file;
    StatusLog log;
};

// Why nothing can be written to the folder; empty when a file can be made there.
QString FolderProblem(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("Tarnlight.XXXXXX"));
    if (probe.open())
        return QString();
    return QStringLiteral("The folder %1 cannot be written: %2").arg(FolderName(folder), probe.errorString());
}

// The settings file loads as a start would load it; false with the reason on standard error.
bool SettingsLoad(PasswordStore& passwords, StatusLog& log) {
    Controls controls;
    HiddenSettings hidden;
    QString reason;
    if (LoadSettingsAfresh(AppFilePath(SettingsFileName), controls, hidden, passwords, reason))
        return true;
    log.Write(StatusLog::Priority::Error, reason);
    return false;
}

// The Monitor of the program without a window: the desktop's secret store where one answers (the
// settings then fall back to the scrambled password in Tarnlight.INI), no sounds, status lines.
struct HeadlessMonitor {
    explicit HeadlessMonitor(StatusLog& log) : view(log) {}
    KeychainPasswordStore passwords;
    SilentSoundPlayer sound;
    HeadlessView view;
    Monitor monitor{view, sound, passwords};
};

// Stop and reload requests, carried out only between passes, so that a pass or a post under way
// runs to its end first; requests that come meanwhile wait for the end of the tick.
class Requests {
public:
    Requests(Monitor& monitor, StatusLog& log) : m_monitor(monitor), m_log(log) {
        QObject::connect(&monitor, &Monitor::closeRequested, &monitor, [this] {
            m_close = true;
            act();
        });
        QObject::connect(&monitor, &Monitor::reloadRequested, &monitor, [this] {
            m_reload = true;
            act();
        });
        QObject::connect(&monitor, &Monitor::tickEnded, &monitor, [this] { act(); });
    }

    // Carries out what was asked, when nothing is under way.
    void act() {
        if (m_acting || m_unloaded || !m_monitor.BetweenPasses())
            return;
        const QScopedValueRollback acting(m_acting, true);
        while (m_reload && !m_close) {
            m_reload = false;
            NotifyServiceManager("RELOADING=1");
            for (const QString& line : m_monitor.ReloadSettingsAndLists())
                m_log.Write(StatusLog::Priority::Notice, line);
            NotifyServiceManager("READY=1");
        }
        if (m_close) {
            // A second stop request during the unload finds it under way and changes nothing.
            m_unloaded = true;
            NotifyServiceManager("STOPPING=1");
            m_log.Write(StatusLog::Priority::Info, QStringLiteral("Stopping"));
            m_monitor.FormQueryUnload();
            m_monitor.FormUnload();
            m_log.Write(StatusLog::Priority::Info, QStringLiteral("Stopped"));
            // Also when the event loop has not started yet.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
    }

private:
    Monitor& m_monitor;
    StatusLog& m_log;
    bool m_close = false;
    bool m_reload = false;
    bool m_acting = false;
    bool m_unloaded = false;
};

} // namespace

int RunHeadless(const QString& delayText) {
    StandardError err;
    const QString folder = AppFolder();
    if (const QString problem = FolderProblem(folder); !problem.isEmpty()) {
        err.log.Write(StatusLog::Priority::Error, problem);
        return ExitCannotStart;
    }
    InstanceLock lock(folder);
    const FileWritesFinishedBeforeUnlock finished;
    if (!lock.Acquire(true)) {
        err.log.Write(StatusLog::Priority::Error, lock.Reason());
        return lock.HeldElsewhere() ? ExitAlreadyRunning : ExitCannotStart;
    }
    if (!lock.Reason().isEmpty())
        err.log.Write(StatusLog::Priority::Warning, lock.Reason());

    HeadlessMonitor headless(err.log);
    Monitor& monitor = headless.monitor;
    // Listening from the first wait on (the secret store's answer): a stop request that comes
    // during the start-up is carried out at its end.
    CloseSignals::instance().SetHangUpReloads(true);
    Requests requests(monitor, err.log);
    if (!SettingsLoad(headless.passwords, err.log))
        return ExitCannotStart;
    err.log.Write(StatusLog::Priority::Info, GetProgramTitle() + QStringLiteral(" running without a window on ") +
                                                 FolderName(folder) + QStringLiteral(" (process ") +
                                                 QString::number(QCoreApplication::applicationPid()) + u')');
    monitor.FormLoad(delayText);
    NotifyServiceManager("READY=1");
    // A request that came during the start-up waited for its end.
    requests.act();
    return QCoreApplication::exec();
}

int RunTestLogin() {
    StandardError err;
    HeadlessMonitor headless(err.log);
    if (!SettingsLoad(headless.passwords, err.log))
        return ExitCannotStart;
    QString errString;
    headless.monitor.LoadSettingsFile(errString);
    headless.monitor.TestSotawatchLogin();
    return headless.view.LastMessageIcon() == MonitorView::Icon::Information ? 0 : ExitFailed;
}

int RunReload() {
    StandardError err;
    const QString folder = AppFolder();
    const InstanceLock::Holder running = InstanceLock(folder).Running();
    if (running.pid == 0) {
        err.log.Write(StatusLog::Priority::Error,
                      QStringLiteral("No Tarnlight is running on the folder ") + FolderName(folder));
        return ExitFailed;
    }
    const QString process = QStringLiteral(" (process ") + QString::number(running.pid) + u')';
    if (!running.headless) {
        err.log.Write(StatusLog::Priority::Error,
                      QStringLiteral("The Tarnlight running on the folder ") + FolderName(folder) + process +
                          QStringLiteral(" has a window: its Reload buttons reload the lists there"));
        return ExitFailed;
    }
    if (::kill(static_cast<pid_t>(running.pid), SIGHUP) != 0) {
        err.log.Write(StatusLog::Priority::Error,
                      QStringLiteral("Tarnlight") + process + QStringLiteral(" cannot be asked to reload"));
        return ExitFailed;
    }
    err.log.Write(StatusLog::Priority::Info,
                  QStringLiteral("Asked Tarnlight") + process + QStringLiteral(" to reload its settings and lists"));
    return 0;
}

} // namespace tarnlight
