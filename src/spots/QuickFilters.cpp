// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/QuickFilters.h"

#include <QSet>

namespace tarnlight {

// Converts between a filter's comma-separated pattern text and a row of ticks, using two fixed
// tables of toggles. The tables are built on first use and returned by reference. Ticks are
// matched to toggles by position, so both conversions must be given the same table.
const QList<QuickFilterToggle>& BandToggles() {
    static const QList<QuickFilterToggle> toggles{
        {QStringLiteral("160m"), {QStringLiteral("1.8")}}, {QStringLiteral("80m"), {QStringLiteral("3.5")}},
        {QStringLiteral("60m"), {QStringLiteral("5")}},    {QStringLiteral("40m"), {QStringLiteral("7")}},
        {QStringLiteral("30m"), {QStringLiteral("10")}},   {QStringLiteral("20m"), {QStringLiteral("14")}},
        {QStringLiteral("17m"), {QStringLiteral("18")}},   {QStringLiteral("15m"), {QStringLiteral("21")}},
        {QStringLiteral("12m"), {QStringLiteral("24")}},   {QStringLiteral("10m"), {QStringLiteral("28")}},
        {QStringLiteral("6m"), {QStringLiteral("50")}},    {QStringLiteral("2m"), {QStringLiteral("144")}},
        {QStringLiteral("70cm"), {QStringLiteral("420")}},
    };
    return toggles;
}

const QList<QuickFilterToggle>& ModeGroupToggles() {
    static const QList<QuickFilterToggle> toggles{
        {QStringLiteral("CW"), {QStringLiteral("CW")}},
        {QStringLiteral("SSB"), {QStringLiteral("SSB"), QStringLiteral("USB"), QStringLiteral("LSB")}},
        {QStringLiteral("FM"), {QStringLiteral("FM")}},
        {QStringLiteral("Data"),
         {QStringLiteral("DATA"), QStringLiteral("FT8"), QStringLiteral("FT4"), QStringLiteral("RTTY"),
          QStringLiteral("PSK*"), QStringLiteral("JT*")}},
    };
    return toggles;
}

std::optional<QList<bool>> TogglesOfPatterns(const QString& patterns, const QList<QuickFilterToggle>& toggles) {
    // Upper case and a set make spacing, case, order and duplicates irrelevant; the toggles' own
    // patterns must therefore be in upper case.
    QSet<QString> given;
    for (const QString& piece : patterns.split(u',')) {
        const QString pattern = piece.trimmed().toUpper();
        if (!pattern.isEmpty())
            given.insert(pattern);
    }
    if (given.isEmpty())
        return QList<bool>(toggles.size(), true);
    QList<bool> ticked;
    for (const QuickFilterToggle& toggle : toggles) {
        // Each match is also removed from the set, so what remains after the loop belongs to no
        // toggle. This needs each pattern to be in one toggle only. For "CW, USB" the SSB toggle
        // finds 1 of its 3 patterns, so the list counts as custom.
        const auto present = std::count_if(toggle.patterns.begin(), toggle.patterns.end(),
                                           [&given](const QString& pattern) { return given.remove(pattern); });
        if (present != 0 && present != toggle.patterns.size())
            return std::nullopt;
        ticked.append(present != 0);
    }
    if (!given.isEmpty())
        return std::nullopt;
    return ticked;
}

QString PatternsOfToggles(const QList<bool>& ticked, const QList<QuickFilterToggle>& toggles) {
    QStringList patterns;
    bool all = true;
    for (qsizetype at = 0; at < toggles.size(); ++at) {
        // A toggle without an entry in ticked counts as not ticked. The text follows the table's
        // order: 20m and 40m ticked give "7, 14".
        if (at < ticked.size() && ticked.at(at))
            patterns.append(toggles.at(at).patterns);
        else
            all = false;
    }
    return all ? QString() : patterns.join(QStringLiteral(", "));
}

} // namespace tarnlight
