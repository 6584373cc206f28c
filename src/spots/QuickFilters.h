// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarnlight {

// A quick filter toggle of the Spots tab and the patterns it stands for in a display filter's
// pattern list (the band box compares the band in MHz, the mode box the mode's name).
struct QuickFilterToggle {
    QString caption;
    QStringList patterns;
};

// The bands from 160 m to 70 cm, and the mode groups CW, SSB, FM and data.
const QList<QuickFilterToggle>& BandToggles();
const QList<QuickFilterToggle>& ModeGroupToggles();

// Which toggles a pattern list shows ticked, in the order of the toggles: every one for an empty
// list (no restriction). Nothing when the list holds what the toggles cannot show (a pattern of no
// toggle, or only some of one toggle's patterns): a custom list.
std::optional<QList<bool>> TogglesOfPatterns(const QString& patterns, const QList<QuickFilterToggle>& toggles);

// The pattern list of the ticked toggles: empty when every one is ticked, since that restricts
// nothing. Ticks beyond the toggles count for nothing.
QString PatternsOfToggles(const QList<bool>& ticked, const QList<QuickFilterToggle>& toggles);

} // namespace tarnlight
