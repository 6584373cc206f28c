// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/StatusLog.h"
#include "util/NullMonitorView.h"

#include <QHash>

namespace tarnlight {

// The screen of the program without a window: what the window would show that tells the state of
// things becomes status lines. Each connection warning of the status line is told when it appears
// and when it goes, the window title when it changes (it says whether gateway mode is on), and
// each message box as one line. The spot list, the clock, the check indicator and the start-up
// countdown change all the time and are left to the logs. Dialogs are answered as cancelled.
class HeadlessView : public NullMonitorView {
public:
    explicit HeadlessView(StatusLog& log);

    // The icon of the last message shown; None before the first.
    Icon LastMessageIcon() const { return m_lastMessageIcon; }

    void SetControlVisible(const QString& objectName, bool visible) override;
    // The list is not shown: its lines need not even be joined.
    void SetSpotListLines(const QStringList&) override {}
    void SpliceSpotListLines(const QList<SpotListSplice>&) override {}
    void SetWindowTitle(const QString& title) override;
    Button ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons = Buttons::Ok) override;

private:
    StatusLog& m_log;
    // The warnings shown now, by objectName.
    QHash<QString, bool> m_warnings;
    QString m_title;
    Icon m_lastMessageIcon = Icon::None;
};

} // namespace tarnlight
