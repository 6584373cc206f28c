// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmTarnlight.h"

#include "alerts/AlertDurationOverrides.h"
#include "info/FileCommands.h"
#include "settings/INIFile.h"
#include "settings/KeychainPasswordStore.h"
#include "shell/WindowState.h"
#include "signon/SotaSignOn.h"
#include "sotawatch/SotawatchSpotReader.h"
#include "spots/QtSoundPlayer.h"
#include "spots/SpotList.h"
#include "ui/AlertsTab.h"
#include "ui/ColumnFlowLayout.h"
#include "ui/ControlBinder.h"
#include "ui/GatewayDecisionsView.h"
#include "ui/KeyboardKeys.h"
#include "ui/QuickFiltersBox.h"
#include "ui/SpotListMenu.h"
#include "ui/SpotListView.h"
#include "ui_TabGateway.h"
#include "ui_TabInformation.h"
#include "ui_TabLogging.h"
#include "ui_TabSettings.h"
#include "ui_TabSpots.h"
#include "util/ConnectionWarnings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>

namespace tarnlight {

namespace {

// A summit under a radio signal: the window's icon and the Information tab's picture.
QPixmap SummitPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath summit;
    summit.moveTo(0.04 * s, 0.94 * s);
    summit.lineTo(0.40 * s, 0.42 * s);
    summit.lineTo(0.52 * s, 0.56 * s);
    summit.lineTo(0.66 * s, 0.36 * s);
    summit.lineTo(0.96 * s, 0.94 * s);
    summit.closeSubpath();
    painter.fillPath(summit, QColor(0x3b, 0x5b, 0x3f));
    painter.setPen(QPen(QColor(0xd9, 0x6c, 0x1e), 0.05 * s, Qt::SolidLine, Qt::RoundCap));
    for (int ring = 1; ring <= 2; ++ring) {
        const qreal r = 0.11 * s * ring;
        painter.drawArc(QRectF(0.66 * s - r, 0.32 * s - r, 2 * r, 2 * r), 35 * 16, 110 * 16);
    }
    return pixmap;
}

// A settings page scrolls rather than squeezing its frames when the window is made small.
QWidget* Scrolling(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The frames of a page, in the order its form stacks them, flow into as many columns as the
// window's width gives room for.
void FlowIntoColumns(QWidget& page) {
    QList<QWidget*> frames;
    QLayout* stacked = page.layout();
    while (QLayoutItem* item = stacked->takeAt(0)) {
        if (item->widget())
            frames.append(item->widget());
        delete item;
    }
    delete stacked;
    auto* flow = new ColumnFlowLayout(&page);
    for (QWidget* frame : frames)
        flow->addWidget(frame);
}

// A status line label: one line of plain text, drawn from glyphs laid out once. The checking
// indicator is shown at every pass, and a plain label lays its text out again at every paint.
class StatusLineLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        if (m_glyphs.text() != text() || m_font != font()) {
            m_glyphs.setText(text());
            m_glyphs.setTextFormat(Qt::PlainText);
            m_font = font();
            m_glyphs.prepare(QTransform(), m_font);
        }
        painter.setFont(m_font);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
        painter.drawStaticText(
            QStyle::alignedRect(layoutDirection(), aligned, m_glyphs.size().toSize(), contentsRect()).topLeft(),
            m_glyphs);
    }

private:
    QStaticText m_glyphs;
    QFont m_font;
};

QLabel* StatusLabel(const QString& name, const QString& text, bool warning, const QString& tip = QString()) {
    auto* label = new StatusLineLabel(text);
    label->setObjectName(name);
    // When many show at once in a narrow window, a label gives up room rather than pushing the
    // window beyond the screen; its tip says what it means.
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 6);
    label->setToolTip(tip);
    if (warning)
        label->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    label->hide();
    return label;
}

// The room of a status line label that comes and goes, kept whether it shows or not. The checking
// indicator shows and goes at every pass: shown and hidden in the line's own layout, it would lay
// the whole window out again each time.
class KeptPlace : public QWidget {
public:
    explicit KeptPlace(QLabel* label) : m_label(label) {
        label->setParent(this);
        setMinimumWidth(label->minimumWidth());
        setSizePolicy(label->sizePolicy());
    }
    QSize sizeHint() const override { return m_label->sizeHint(); }
    QSize minimumSizeHint() const override { return m_label->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { m_label->setGeometry(rect()); }

private:
    QLabel* m_label;
};

// The list's columns line up only in a fixed-pitch font. The system's fixed font may come from
// files that do not declare it fixed; then the first family that is declared fixed is taken.
QFont FixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (QFontInfo(font).fixedPitch())
        return font;
    const QStringList families = QFontDatabase::families();
    const auto fixed = std::find_if(families.begin(), families.end(),
                                    [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    if (fixed != families.end())
        font.setFamily(*fixed);
    return font;
}

// Above the tabs while Reverse Beacon Network spots are on without a callsign to log in with: the
// connection is never made, and nothing else would tell why.
QFrame* RBNCallsignNotice() {
    auto* notice = new QFrame;
    notice->setObjectName(QStringLiteral("fraRBNCallsignNotice"));
    notice->setFrameShape(QFrame::StyledPanel);
    notice->setStyleSheet(QStringLiteral("#fraRBNCallsignNotice { background: #fff4ce; color: #3b2f00; }"));
    auto* text = new QLabel(QStringLiteral("Reverse Beacon Network spots are enabled, but no RBN callsign is "
                                           "entered: Tarnlight cannot log in to the Reverse Beacon Network."));
    text->setObjectName(QStringLiteral("lblRBNCallsignNotice"));
    text->setWordWrap(true);
    auto* enter = new QPushButton(QStringLiteral("Enter RBN Callsign"));
    enter->setObjectName(QStringLiteral("cmdEnterRBNCallsign"));
    enter->setToolTip(QStringLiteral("Opens the Settings tab at the RBN Callsign box. Enter your own callsign there; "
                                     "the Reverse Beacon Network asks for it at login."));
    auto* row = new QHBoxLayout(notice);
    row->addWidget(text, 1);
    row->addWidget(enter);
    notice->hide();
    return notice;
}

QMessageBox::Icon MessageIcon(MonitorView::Icon icon) {
    switch (icon) {
    case MonitorView::Icon::Information:
        return QMessageBox::Information;
    case MonitorView::Icon::Exclamation:
        return QMessageBox::Warning;
    case MonitorView::Icon::Critical:
        return QMessageBox::Critical;
    case MonitorView::Icon::Question:
        return QMessageBox::Question;
    case MonitorView::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The text of a message box, its last two words joined by a no-break space: when the box wraps the
// text, its last word never stands alone on a line.
QString WithLastWordsTogether(const QString& text) {
    QString joined = text;
    const qsizetype lastSpace = joined.lastIndexOf(u' ');
    if (lastSpace > 0 && lastSpace > joined.lastIndexOf(u'\n'))
        joined[lastSpace] = QChar::Nbsp;
    return joined;
}

} // namespace

frmTarnlight::frmTarnlight(QWidget* parent) : frmTarnlight(nullptr, nullptr, parent) {}

frmTarnlight::frmTarnlight(SoundPlayer& sound, PasswordStore& passwords, QWidget* parent)
    : frmTarnlight(&sound, &passwords, parent) {}

frmTarnlight::frmTarnlight(SoundPlayer* sound, PasswordStore* passwords, QWidget* parent)
    : QMainWindow(parent), m_tabSpots(std::make_unique<Ui::TabSpots>()),
      m_tabSettings(std::make_unique<Ui::TabSettings>()), m_tabLogging(std::make_unique<Ui::TabLogging>()),
      m_tabGateway(std::make_unique<Ui::TabGateway>()), m_tabInformation(std::make_unique<Ui::TabInformation>()),
      m_ownSound(sound ? nullptr : std::make_unique<QtSoundPlayer>()),
      m_ownPasswords(passwords ? nullptr : std::make_unique<KeychainPasswordStore>()),
      m_monitor(*this, sound ? *sound : *m_ownSound, passwords ? *passwords : *m_ownPasswords) {
    setObjectName(QStringLiteral("frmTarnlight"));
    buildWindow();
    m_binder = std::make_unique<ControlBinder>(m_monitor.controls(), *this);
    // Every bound box is kept in the settings file, which gives back no longer a value: a box
    // takes no more than that, so nothing typed is cut off unseen at the next start.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (m_monitor.controls().member(edit->objectName()))
            edit->setMaxLength(MaxINIValueLength);
    connectCommands();
    // The controls a newcomer reaches for first get the letters first.
    AssignKeyboardKeys(*m_SSTab1, {findChild<QPushButton*>(QStringLiteral("cmdEnterRBNCallsign"))},
                       {QStringLiteral("lblRBNCallsign"), QStringLiteral("chkReverseBeaconSpotsEnabled"),
                        QStringLiteral("cmdReloadSpotList"), QStringLiteral("lblFilterStation"),
                        QStringLiteral("lblFilterSummitReference"), QStringLiteral("lblAlertSound"),
                        QStringLiteral("lblSotawatchLogin"), QStringLiteral("lblSotawatchPassword"),
                        QStringLiteral("chkRBNSendAllSpotsToSotawatch"), QStringLiteral("cmdTestSotawatchLogin"),
                        QStringLiteral("chkEnableLogging1"), QStringLiteral("lblLogFile1"),
                        QStringLiteral("chkEnableLogging2"), QStringLiteral("lblLogFile2"),
                        QStringLiteral("cmdViewOnWeb")});
}

frmTarnlight::~frmTarnlight() {
    SetBusy(false);
}

void frmTarnlight::Start(const QString& commandLine) {
    m_monitor.FormLoad(commandLine);
    showSignOnState();
}

void frmTarnlight::showSignOnState() {
    const SotaSignOn& signOn = m_monitor.signOn();
    m_tabGateway->lblSOTASignInStatus->setText(signOn.StatusText());
    m_tabGateway->cmdSignInToSOTA->setText(signOn.state() == SotaSignOn::State::SignInAgain ? tr("Sign in again...")
                                                                                            : tr("Sign In to SOTA..."));
    m_tabGateway->cmdSignOutOfSOTA->setEnabled(signOn.state() != SotaSignOn::State::SignedOut);
    // The login boxes serve the Spotlite form only, the client id and the sign-in the API only.
    const bool viaForm = m_tabGateway->optSpotPostingVia_1->isChecked();
    m_tabGateway->txtSotawatchLogin->setEnabled(viaForm);
    m_tabGateway->txtSotawatchPassword->setEnabled(viaForm);
    m_tabGateway->txtSOTAClientID->setEnabled(!viaForm);
    m_tabGateway->cmdSignInToSOTA->setEnabled(!viaForm);
}

void frmTarnlight::buildWindow() {
    const QPixmap picture = SummitPicture(128);
    setWindowIcon(QIcon(picture));

    m_SSTab1 = new QTabWidget;
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto addTab = [this](auto& form, const QString& caption, bool scrolling) {
        auto* page = new QWidget;
        form.setupUi(page);
        m_SSTab1->addTab(scrolling ? Scrolling(page) : page, caption);
    };
    addTab(*m_tabSpots, tr("Spots"), false);
    addTab(*m_tabSettings, tr("Settings"), true);
    addTab(*m_tabLogging, tr("Logging"), true);
    addTab(*m_tabGateway, tr("RBN Gateway"), true);
    addTab(*m_tabInformation, tr("Information"), true);
    FlowIntoColumns(*m_tabSettings->fraFilters->parentWidget());
    m_gatewayDecisions = new GatewayDecisionsView;
    m_tabGateway->layoutGateway->insertWidget(m_tabGateway->layoutGateway->count() - 1, m_gatewayDecisions, 1);
    m_tabAlerts = new AlertsTab;
    m_SSTab1->addTab(m_tabAlerts, tr("Alerts"));
    m_SSTab1->setTabToolTip(TabAlertsIndex, tr("The alerts of the activators, upcoming first"));
    // The quick filters go above the list, in a frame of their own that scrolls sideways in a
    // narrow window rather than widening it.
    auto* quickFilters = new QScrollArea;
    quickFilters->setWidget(new QuickFiltersBox(m_monitor.controls()));
    quickFilters->setWidgetResizable(true);
    quickFilters->setFrameShape(QFrame::NoFrame);
    quickFilters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quickFilters->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    quickFilters->setFixedHeight(quickFilters->widget()->sizeHint().height() +
                                 quickFilters->horizontalScrollBar()->sizeHint().height());
    m_tabSpots->layoutSpots->insertWidget(0, quickFilters);

    m_tabSpots->txtSPOTList->setFont(FixedPitchFont());
    m_tabSpots->txtSPOTList->setPreferredLineLength(static_cast<int>(SpotToListLine(std::make_shared<Spot>()).size()));
    m_tabSpots->txtSPOTList->setText(QStringLiteral("Connecting...\n"));
    m_tabInformation->picTarnlight->setPixmap(picture);
    QFont titleFont = m_tabInformation->lblProgramTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    m_tabInformation->lblProgramTitle->setFont(titleFont);

    // The status line under the tabs: the check indicator, the connection warnings, the download
    // picture and the UTC clock. Refresh and Test stay hidden unless the Monitor shows them.
    auto* picDownload = new QLabel;
    picDownload->setObjectName(QStringLiteral("picDownload"));
    picDownload->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16));
    picDownload->setToolTip(tr("Downloading..."));
    picDownload->hide();
    auto* cmdGetSPOTS = new QPushButton(QStringLiteral("Refresh"));
    cmdGetSPOTS->setObjectName(QStringLiteral("cmdGetSPOTS"));
    cmdGetSPOTS->hide();
    auto* cmdTest = new QPushButton(QStringLiteral("Test"));
    cmdTest->setObjectName(QStringLiteral("cmdTest"));
    cmdTest->hide();
    auto* lblUTCTime = new QLabel;
    lblUTCTime->setObjectName(QStringLiteral("lblUTCTime"));

    auto* status = new QHBoxLayout;
    status->addWidget(picDownload);
    status->addWidget(new KeptPlace(
        StatusLabel(QStringLiteral("lblCheckingForSpots"), QStringLiteral("Checking for Spots..."), false)));
    for (const ConnectionWarning& warning : ConnectionWarnings())
        status->addWidget(StatusLabel(warning.label, warning.caption(), true, warning.meaning));
    status->addStretch();
    QLabel* lblRigStatus = StatusLabel("lblRigStatus", QString(), false);
    lblRigStatus->setToolTip(tr("The radio, as the rig control program reports it."));
    status->addWidget(lblRigStatus);
    status->addWidget(cmdGetSPOTS);
    status->addWidget(cmdTest);
    status->addWidget(lblUTCTime);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(RBNCallsignNotice());
    layout->addWidget(m_SSTab1, 1);
    layout->addLayout(status);
    setCentralWidget(central);

    // A first size that shows the spot list's lines whole in the list's font, never larger than
    // the screen's free area.
    const QSize available = screen()->availableGeometry().size();
    resize(QSize(std::max(1024, sizeHint().width()), 780).boundedTo(available * 0.95));
}

void frmTarnlight::connectCommands() {
    connect(m_SSTab1, &QTabWidget::currentChanged, this, &frmTarnlight::onTabChanged);
    connect(m_tabSettings->cmdReloadSpotList, &QPushButton::clicked, &m_monitor, &Monitor::ReloadSpotList);
    connect(findChild<QPushButton*>(QStringLiteral("cmdGetSPOTS")), &QPushButton::clicked, &m_monitor,
            &Monitor::Refresh);
    connect(findChild<QPushButton*>(QStringLiteral("cmdTest")), &QPushButton::clicked, &m_monitor, &Monitor::Test);
    connect(m_tabSettings->cmdPlayAlertSound, &QPushButton::clicked, &m_monitor, &Monitor::PlayAlertSound);
    connect(m_tabGateway->chkRBNSendAllSpotsToSotawatch, &QCheckBox::clicked, &m_monitor,
            &Monitor::RBNSendAllSpotsToSotawatchClicked);
    connect(m_tabGateway->cmdTestSotawatchLogin, &QPushButton::clicked, &m_monitor, &Monitor::TestSotawatchLogin);
    connect(m_tabGateway->cmdPlayGatewaySound, &QPushButton::clicked, &m_monitor, &Monitor::PlayGatewaySound);
    connect(m_tabGateway->cmdSignInToSOTA, &QPushButton::clicked, &m_monitor, &Monitor::SignInToSota);
    connect(m_tabGateway->cmdSignOutOfSOTA, &QPushButton::clicked, &m_monitor, &Monitor::SignOutOfSota);
    connect(&m_monitor.signOn(), &SotaSignOn::stateChanged, this, &frmTarnlight::showSignOnState);
    connect(&m_monitor.signOn(), &SotaSignOn::browserSignInFinished, this,
            [this](bool signedIn, const QString& message) {
                ShowMessage(QStringLiteral("Tarnlight"), message, signedIn ? Icon::Information : Icon::Exclamation);
            });
    for (QRadioButton* option : {m_tabGateway->optSpotPostingVia_0, m_tabGateway->optSpotPostingVia_1})
        connect(option, &QRadioButton::toggled, this, &frmTarnlight::showSignOnState);
    connect(m_tabSettings->cmdReloadExcludedActivatorsFile, &QPushButton::clicked, &m_monitor,
            &Monitor::ReloadExcludedActivatorsFile);
    connect(m_tabSettings->cmdReloadTrustedSpottersFile, &QPushButton::clicked, &m_monitor,
            &Monitor::ReloadTrustedSpottersFile);
    connect(m_tabSettings->chkReverseBeaconSpotsEnabled, &QCheckBox::clicked, &m_monitor,
            &Monitor::ReverseBeaconSpotsEnabledClick);
    connect(m_tabSettings->chkRBNDigitalSpotsEnabled, &QCheckBox::clicked, &m_monitor,
            &Monitor::RBNDigitalSpotsEnabledClick);
    connect(m_tabSettings->cmdEditAlertDurationOverridesFile, &QPushButton::clicked, this,
            [this] { EditAlertDurationOverrides(*this); });
    connect(&m_monitor, &Monitor::closeRequested, this, &QWidget::close);
    connect(findChild<QPushButton*>(QStringLiteral("cmdEnterRBNCallsign")), &QPushButton::clicked, this, [this] {
        SetCurrentTab(TabSettingsIndex);
        SetControlFocus(QStringLiteral("txtRBNCallsign"));
    });
    connect(&m_monitor.controls(), &Controls::changed, this, &frmTarnlight::showWhatTheSettingsMean);
    showWhatTheSettingsMean();
    // The desktop's keys for closing a window and for quitting both close this one, the way the
    // window's close button does.
    auto* closeWindow = new QAction(this);
    closeWindow->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
    for (QWidget* edit : {m_tabSettings->txtSecondsBetweenChecks, m_tabSettings->txtDuplicateSpotFilteringPeriod,
                          m_tabSettings->txtMaximumSpotsInList})
        edit->installEventFilter(this);

    // The websites list opens its selected page on a double-click, on Enter and with its button;
    // a double-click in the spot list opens the page of the summit or callsign under the mouse,
    // and Enter the page of the one selected.
    QListWidget* websites = m_tabInformation->lstWebsites;
    connect(websites, &QListWidget::itemDoubleClicked, &m_monitor, &Monitor::ViewSelectedWebsite);
    connect(m_tabInformation->cmdViewOnWeb, &QPushButton::clicked, &m_monitor, &Monitor::ViewSelectedWebsite);
    websites->installEventFilter(this);
    connect(m_tabSpots->txtSPOTList, &SpotListView::wordDoubleClicked, &m_monitor, &Monitor::SpotListDoubleClicked);
    // Its context menu acts on the spot of the line, and Ctrl+T tunes to the selected one.
    connect(m_tabSpots->txtSPOTList, &SpotListView::contextMenuShowing, this,
            [this](QMenu* menu, int line) { AddSpotActions(*menu, line, *m_tabSpots->txtSPOTList, m_monitor); });
    AddTuneShortcut(*this, *m_tabSpots->txtSPOTList, m_monitor);
    connect(m_tabSpots->txtSPOTList, &SpotListView::selectionActivated, &m_monitor, &Monitor::SpotListDoubleClicked);
    connectAlertsTab();
    connectFileCommands();
}

void frmTarnlight::connectAlertsTab() {
    Controls& controls = m_monitor.controls();
    connect(&m_monitor, &Monitor::alertsChanged, this,
            [this] { m_tabAlerts->showAlerts(m_monitor.state().colAlerts); });
    connect(m_tabAlerts, &AlertsTab::pageRequested, &m_monitor, &Monitor::OpenPageOf);
    // Shown again when the tab is opened, so that alerts whose time has passed since are greyed.
    connect(m_SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == TabAlertsIndex)
            m_tabAlerts->showAlerts(m_monitor.state().colAlerts);
    });
    // The widths and the sort live in the controls, which the settings file keeps; the file's are
    // taken once it has been read.
    connect(m_tabAlerts, &AlertsTab::layoutChangedByUser, this, [this, &controls] {
        if (m_monitor.state().prvFormLoading)
            return;
        controls.txtAlertsColumnWidths = m_tabAlerts->columnWidths();
        controls.txtAlertsSort = m_tabAlerts->sort();
    });
    connect(&controls, &Controls::changed, this, [this, &controls](const QString& name) {
        if (name == controls.txtAlertsColumnWidths.name() &&
            controls.txtAlertsColumnWidths != m_tabAlerts->columnWidths())
            m_tabAlerts->setColumnWidths(controls.txtAlertsColumnWidths);
        else if (name == controls.txtAlertsSort.name() && controls.txtAlertsSort != m_tabAlerts->sort())
            m_tabAlerts->setSort(controls.txtAlertsSort);
    });
}

void frmTarnlight::connectFileCommands() {
    auto onClick = [this](const QString& name, auto handler) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, &m_monitor, handler);
    };
    for (const FixedFileCommand& command : FixedFileCommands())
        onClick(command.button, [this, button = command.button] { m_monitor.ViewFixedFile(button); });
    for (int log : {1, 2}) {
        const QString number = QString::number(log);
        onClick(QStringLiteral("cmdViewLogFile") + number, [this, log] { m_monitor.ViewLogFile(log); });
        onClick(QStringLiteral("cmdDeleteLogFile") + number, [this, log] { m_monitor.DeleteLogFile(log); });
        onClick(QStringLiteral("cmdSelectLogFile") + number, [this, log] { m_monitor.SelectLogFile(log); });
    }
    onClick(QStringLiteral("cmdSelectAlertSound"), [this] { m_monitor.SelectAlertSound(); });
    onClick(QStringLiteral("cmdSelectGatewaySound"), [this] { m_monitor.SelectGatewaySound(); });
    onClick(QStringLiteral("cmdViewUserGuide_0"), [this] { m_monitor.ViewUserGuide(); });
    onClick(QStringLiteral("cmdViewUserGuide_1"), [this] { m_monitor.ViewUserGuide(); });
}

bool frmTarnlight::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == m_tabInformation->lstWebsites) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_monitor.ViewSelectedWebsite();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the window counts as leaving the box: switching to
        // another application or opening a context menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            onLostFocus(watched);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmTarnlight::onLostFocus(QObject* edit) {
    if (edit == m_tabSettings->txtSecondsBetweenChecks)
        m_monitor.SecondsBetweenChecksLostFocus();
    else if (edit == m_tabSettings->txtDuplicateSpotFilteringPeriod)
        m_monitor.DuplicateSpotFilteringPeriodLostFocus();
    else if (edit == m_tabSettings->txtMaximumSpotsInList)
        m_monitor.MaximumSpotsInListLostFocus();
}

void frmTarnlight::showWhatTheSettingsMean() {
    const Controls& controls = m_monitor.controls();
    SetControlVisible(QStringLiteral("fraRBNCallsignNotice"),
                      (Ticked(controls.chkReverseBeaconSpotsEnabled) || Ticked(controls.chkRBNDigitalSpotsEnabled)) &&
                          controls.txtRBNCallsign.value().trimmed().isEmpty());
    m_tabInformation->lblTermsOfUse->setText(
        QStringLiteral("Tarnlight is provided as is, without warranty of any kind. The spots and alerts it shows come "
                       "from Sotawatch, through %1, and from the Reverse Beacon Network; their terms of use apply. In "
                       "gateway mode, spots are posted to Sotawatch under your own account: you are responsible for "
                       "them.")
            .arg(SotawatchSourceName(controls.ChosenSotawatchSource())));
}

void frmTarnlight::onTabChanged(int newTab) {
    const int previousTab = std::exchange(m_currentTab, newTab);
    m_monitor.TabChanged(previousTab, newTab);
    if (newTab == TabInformationIndex) {
        // The first line of the websites list is a heading: start on the first entry.
        QListWidget* websites = m_tabInformation->lstWebsites;
        websites->setFocus();
        if (websites->selectedItems().isEmpty() && websites->count() > 1)
            websites->setCurrentRow(1);
    }
}

void frmTarnlight::closeEvent(QCloseEvent* event) {
    if (!std::exchange(m_unloaded, true)) {
        m_monitor.FormQueryUnload();
        m_monitor.FormUnload();
    }
    event->accept();
}

QWidget* frmTarnlight::namedControl(const QString& objectName) {
    QPointer<QWidget>& known = m_namedControls[objectName];
    if (!known)
        known = findChild<QWidget*>(objectName);
    return known;
}

void frmTarnlight::SetControlVisible(const QString& objectName, bool visible) {
    if (QWidget* control = namedControl(objectName))
        control->setVisible(visible);
}

void frmTarnlight::SetControlText(const QString& objectName, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(namedControl(objectName)))
        label->setText(text);
}

void frmTarnlight::SetControlEnabled(const QString& objectName, bool enabled) {
    if (QWidget* control = namedControl(objectName))
        control->setEnabled(enabled);
}

void frmTarnlight::SetControlFocus(const QString& objectName) {
    if (QWidget* control = namedControl(objectName))
        control->setFocus(Qt::OtherFocusReason);
}

void frmTarnlight::SetSpotListText(const QString& text) {
    m_tabSpots->txtSPOTList->setText(text);
}

void frmTarnlight::SetSpotListLines(const QStringList& lines) {
    m_tabSpots->txtSPOTList->setLines(lines);
}

void frmTarnlight::SetSpotListRoles(const QList<SpotLineRole>& roles) {
    m_tabSpots->txtSPOTList->setRoles(roles);
}

void frmTarnlight::SpliceSpotListLines(const QList<SpotListSplice>& splices) {
    m_tabSpots->txtSPOTList->spliceLines(splices);
}

MonitorView::TextSelection frmTarnlight::SpotListSelection() const {
    const SpotListView* list = m_tabSpots->txtSPOTList;
    return {list->selectedText(), static_cast<int>(list->selectionStart()), list->text()};
}

void frmTarnlight::ShowGatewayDecision(const QString& line) {
    m_gatewayDecisions->AddDecisionLine(line);
}

void frmTarnlight::SetWebsitesList(const QStringList& lines) {
    m_tabInformation->lstWebsites->clear();
    m_tabInformation->lstWebsites->addItems(lines);
}

QString frmTarnlight::SelectedWebsiteLine() const {
    const QList<QListWidgetItem*> selected = m_tabInformation->lstWebsites->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frmTarnlight::SetUTCTimeText(const QString& text) {
    SetControlText(QStringLiteral("lblUTCTime"), text);
}

void frmTarnlight::SetRigStatus(const QString& text) {
    auto* label = findChild<QLabel*>(QStringLiteral("lblRigStatus"));
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void frmTarnlight::SetWindowTitle(const QString& title) {
    setWindowTitle(title);
}

void frmTarnlight::SetProgramTitle(const QString& text) {
    m_tabInformation->lblProgramTitle->setText(text);
}

void frmTarnlight::SetBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmTarnlight::ShowCentered() {
    // The screen's available area leaves out the task bar and any other panels.
    // The frame is only known once the window is shown, so the position is corrected then.
    const QRect area = screen()->availableGeometry();
    resize(size().boundedTo(area.size()));
    auto centre = [this, &area] {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    };
    centre();
    show();
    centre();
}

void frmTarnlight::keepOnScreen() {
    // A window larger than the screen it is on now (the screen changed, or another took its place)
    // is made to fit, and one beyond the screen's edges is moved back onto it.
    const QRect area = screen()->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    resize(size().boundedTo(area.size() - frameExtra));
    QRect frame = frameGeometry();
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    move(frame.topLeft());
}

bool frmTarnlight::IsMinimized() const {
    return isMinimized();
}

void frmTarnlight::RestoreWindow() {
    showNormal();
    keepOnScreen();
    raise();
    activateWindow();
}

int frmTarnlight::CurrentTab() const {
    return m_SSTab1->currentIndex();
}

void frmTarnlight::SetCurrentTab(int tab) {
    m_SSTab1->setCurrentIndex(tab);
}

MonitorView::Button frmTarnlight::ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    QMessageBox box(MessageIcon(icon), title, WithLastWordsTogether(text), QMessageBox::Ok, this);
    if (buttons == Buttons::OkCancel) {
        // The only question asked is whether to delete something: Cancel is the safe default.
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
    }
    return box.exec() == QMessageBox::Ok ? Button::Ok : Button::Cancel;
}

QString frmTarnlight::ChooseOpenFile(const QString& title, const QString& initialPath, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, initialPath, filter);
}

QString frmTarnlight::ChooseSaveFile(const QString& title, const QString& initialPath, const QString& filter) {
    // Spot logs are appended to, never replaced, so choosing an existing file needs no warning.
    return QFileDialog::getSaveFileName(this, title, initialPath, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

bool frmTarnlight::OpenInViewer(const QString& urlOrPath) {
    const QUrl url(urlOrPath);
    // A one-letter "scheme" is a drive letter, not a scheme.
    const bool isUrl = url.isValid() && url.scheme().size() > 1;
    return QDesktopServices::openUrl(isUrl ? url : QUrl::fromLocalFile(urlOrPath));
}

bool frmTarnlight::ViewTextFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarnlight
