// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/MonitorView.h"

namespace tarnlight {

// A screen that shows nothing: every request is let go, a message answered with its first button
// (OK), a dialog as cancelled, a viewer as not opened. Screens that show only some things override
// those.
class NullMonitorView : public MonitorView {
public:
    void SetControlVisible(const QString&, bool) override {}
    void SetControlEnabled(const QString&, bool) override {}
    void SetControlFocus(const QString&) override {}
    void SetSpotListText(const QString&) override {}
    void SpliceSpotListLines(const QList<SpotListSplice>&) override {}
    TextSelection SpotListSelection() const override { return {}; }
    void SetWebsitesList(const QStringList&) override {}
    QString SelectedWebsiteLine() const override { return {}; }
    void SetUTCTimeText(const QString&) override {}
    void SetWindowTitle(const QString&) override {}
    void SetProgramTitle(const QString&) override {}
    void SetBusy(bool) override {}
    void ShowCentered() override {}
    bool IsMinimized() const override { return false; }
    void RestoreWindow() override {}
    int CurrentTab() const override { return 0; }
    void SetCurrentTab(int) override {}
    Button ShowMessage(const QString&, const QString&, Icon, Buttons) override { return Button::Ok; }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    bool OpenInViewer(const QString&) override { return false; }
    bool ViewTextFile(const QString&) override { return false; }
};

} // namespace tarnlight
