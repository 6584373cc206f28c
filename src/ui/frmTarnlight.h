// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PasswordStore.h"
#include "shell/Monitor.h"
#include "spots/SoundPlayer.h"
#include "util/MonitorView.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QLabel;
class QTabWidget;

namespace Ui {
class TabSpots;
class TabSettings;
class TabLogging;
class TabGateway;
class TabInformation;
} // namespace Ui

namespace tarnlight {

class AlertsTab;
class ControlBinder;
class GatewayDecisionsView;

// The main window: the five tabs with every control, the status line below them, and the screen
// side of the monitor. It owns the Monitor, shows what the Monitor asks for (MonitorView) and
// hands the user's actions to it.
class frmTarnlight : public QMainWindow, public MonitorView {
    Q_OBJECT

public:
    enum Tab { TabSpotsIndex, TabSettingsIndex, TabLoggingIndex, TabGatewayIndex, TabInformationIndex, TabAlertsIndex };

    // The window of the application, with the real sound player and the desktop's secret store.
    explicit frmTarnlight(QWidget* parent = nullptr);
    // The window with a given sound player and secret store, which must outlive it.
    frmTarnlight(SoundPlayer& sound, PasswordStore& passwords, QWidget* parent = nullptr);
    ~frmTarnlight() override;

    // Runs the start-up sequence; the command line is the program's arguments as one text.
    void Start(const QString& commandLine);

    Monitor& monitor() { return m_monitor; }

    void SetControlVisible(const QString& objectName, bool visible) override;
    void SetControlEnabled(const QString& objectName, bool enabled) override;
    void SetControlFocus(const QString& objectName) override;
    void SetSpotListText(const QString& text) override;
    void SetSpotListLines(const QStringList& lines) override;
    void SetSpotListRoles(const QList<SpotLineRole>& roles) override;
    void SpliceSpotListLines(const QList<SpotListSplice>& splices) override;
    TextSelection SpotListSelection() const override;
    void ShowGatewayDecision(const QString& line) override;
    void SetWebsitesList(const QStringList& lines) override;
    QString SelectedWebsiteLine() const override;
    void SetUTCTimeText(const QString& text) override;
    void SetRigStatus(const QString& text) override;
    void SetWindowTitle(const QString& title) override;
    void SetProgramTitle(const QString& text) override;
    void SetBusy(bool busy) override;
    void ShowCentered() override;
    bool IsMinimized() const override;
    void RestoreWindow() override;
    int CurrentTab() const override;
    void SetCurrentTab(int tab) override;
    Button ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons = Buttons::Ok) override;
    QString ChooseOpenFile(const QString& title, const QString& initialPath, const QString& filter) override;
    QString ChooseSaveFile(const QString& title, const QString& initialPath, const QString& filter) override;
    bool OpenInViewer(const QString& urlOrPath) override;
    bool ViewTextFile(const QString& path) override;
    void SetControlText(const QString& objectName, const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmTarnlight(SoundPlayer* sound, PasswordStore* passwords, QWidget* parent);
    void buildWindow();
    void connectCommands();
    void connectFileCommands();
    void connectAlertsTab();
    void onTabChanged(int newTab);
    // Brings the whole window onto the screen's available area.
    void keepOnScreen();
    // The notice of a missing RBN callsign and the Information tab's naming of the spot source.
    void showWhatTheSettingsMean();
    void onLostFocus(QObject* edit);
    // The SOTA sign-in beside its button, and the boxes the chosen way of posting uses.
    void showSignOnState();
    // The control of that name, looked for once: every pass shows and hides controls by name.
    QWidget* namedControl(const QString& objectName);

    std::unique_ptr<Ui::TabSpots> m_tabSpots;
    std::unique_ptr<Ui::TabSettings> m_tabSettings;
    std::unique_ptr<Ui::TabLogging> m_tabLogging;
    std::unique_ptr<Ui::TabGateway> m_tabGateway;
    std::unique_ptr<Ui::TabInformation> m_tabInformation;
    // On the RBN Gateway tab, below its frames.
    GatewayDecisionsView* m_gatewayDecisions = nullptr;
    QTabWidget* m_SSTab1 = nullptr;
    AlertsTab* m_tabAlerts = nullptr;

    std::unique_ptr<SoundPlayer> m_ownSound;
    std::unique_ptr<PasswordStore> m_ownPasswords;
    Monitor m_monitor;
    // Goes before the Monitor, whose controls it binds.
    std::unique_ptr<ControlBinder> m_binder;

    QHash<QString, QPointer<QWidget>> m_namedControls;

    int m_currentTab = TabSpotsIndex;
    bool m_busy = false;
    bool m_unloaded = false;
};

} // namespace tarnlight
