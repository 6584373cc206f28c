// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace tarnlight {

// A connection warning of the status line: the label's objectName, what cannot be reached, and what
// the warning means.
struct ConnectionWarning {
    QString label;
    QString what;
    QString meaning;

    // The label's text: "No Connection to " and what cannot be reached.
    QString caption() const { return QStringLiteral("No Connection to ") + what; }
};

// Every connection warning, in the order the status line shows them. The window shows them as
// labels with the meaning as their tooltip; without a window they are told as they come and go.
const QList<ConnectionWarning>& ConnectionWarnings();

} // namespace tarnlight
