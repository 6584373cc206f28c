// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QuickFiltersBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tarnlight {

// Keeps two rows of toggle buttons in step with two pattern texts held by the controls. A click
// reads the checked states of its whole row and writes them as patterns; a reported change of
// either text sets that row's buttons from it. The text is thus the lasting state and the buttons
// only a view of it. The click handlers hold references to the rows, which therefore have to be
// members that stay in place.
QuickFiltersBox::QuickFiltersBox(Controls& controls, QWidget* parent)
    : QGroupBox(tr("Quick Filters"), parent),
      m_controls(controls), m_bands{&controls.txtFilterBand, &BandToggles(), {}, nullptr},
      m_modes{&controls.txtFilterMode, &ModeGroupToggles(), {}, nullptr}, m_grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("fraQuickFilters"));
    setToolTip(tr("One click shows or hides a band or a group of modes among the new spots; the same filters are "
                  "on the Settings tab"));
    m_grid->setContentsMargins(6, 2, 6, 2);
    m_grid->setVerticalSpacing(2);
    addRow(0, m_bands, tr("Bands:"), QStringLiteral("tglBand"), tr("band"));
    addRow(1, m_modes, tr("Modes:"), QStringLiteral("tglMode"), tr("mode group"));

    auto* showRBN = new QCheckBox(tr("Show RBN spots"));
    // Nothing in this class connects the box: ControlBinder pairs a check box with a control by
    // object name, so the name is what ties it to a setting.
    showRBN->setObjectName(QStringLiteral("chkShowRBNSpots"));
    showRBN->setToolTip(tr("Shows the Reverse Beacon Network spots in the list; unticked, they are still received, "
                           "logged and sent on by the gateway, only not shown"));
    m_grid->addWidget(showRBN, 1, 2, Qt::AlignRight);
    m_grid->setColumnStretch(1, 1);

    connect(&controls, &Controls::changed, this, [this](const QString& name) {
        for (Row* row : {&m_bands, &m_modes})
            if (name == row->patterns->name())
                showPatterns(*row);
    });
}

void QuickFiltersBox::addRow(int line, Row& row, const QString& caption, const QString& objectPrefix,
                             const QString& what) {
    m_grid->addWidget(new QLabel(caption), line, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const QuickFilterToggle& toggle : *row.toggles) {
        auto* button = new QToolButton;
        button->setObjectName(objectPrefix + toggle.caption);
        button->setText(toggle.caption);
        button->setCheckable(true);
        button->setToolTip(tr("Shows or hides the %1 %2 among the new spots").arg(toggle.caption, what));
        // Uses clicked, which setChecked() does not emit, so showing patterns on the buttons never
        // writes them back.
        connect(button, &QToolButton::clicked, this, [this, &row, button] { toggled(row, button); });
        buttons->addWidget(button);
        // Buttons are kept in the order of the toggles: the same index stands for the same toggle
        // when states are read or shown.
        row.buttons.append(button);
    }
    row.custom = new QLabel(tr("custom"));
    row.custom->setObjectName(objectPrefix + QStringLiteral("Custom"));
    row.custom->setToolTip(tr("The filter holds patterns of its own, kept as they are: edit or clear them on the "
                              "Settings tab to use the toggles"));
    buttons->addWidget(row.custom);
    buttons->addStretch();
    m_grid->addLayout(buttons, line, 1);
    // Comes last because it needs the row's buttons and its custom label to exist.
    showPatterns(row);
}

void QuickFiltersBox::showPatterns(Row& row) {
    // No value means the toggles cannot express the text: every button is then unticked and
    // disabled, and the label appears.
    const std::optional<QList<bool>> ticked = TogglesOfPatterns(*row.patterns, *row.toggles);
    for (qsizetype at = 0; at < row.buttons.size(); ++at) {
        row.buttons.at(at)->setEnabled(ticked.has_value());
        row.buttons.at(at)->setChecked(ticked && ticked->at(at));
    }
    row.custom->setVisible(!ticked);
}

void QuickFiltersBox::toggled(Row& row, QToolButton* button) {
    QList<bool> ticked;
    for (QToolButton* each : row.buttons)
        ticked.append(each->isChecked());
    // The last toggle ticked stays ticked: a filter of nothing would show every spot.
    if (!ticked.contains(true)) {
        // The click has already unticked the button. Ticking it again emits no clicked, so this
        // handler is not entered twice, and the patterns are not written.
        button->setChecked(true);
        return;
    }
    *row.patterns = PatternsOfToggles(ticked, *row.toggles);
    // With states true, true, false the display filter is switched on; with all true it is left as
    // it was, on or off.
    if (ticked.contains(false))
        m_controls.chkFilterSpotDisplay = 1;
}

} // namespace tarnlight
