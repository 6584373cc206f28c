// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarnlight {

// The list of activators already seen, one base callsign per line, in the application folder.
// The readers that learn new activators (the Twitter reader, the alerts page reader) add to it.
inline const QString KnownActivatorsFileName = QStringLiteral("SOTAActivators.txt");

// Appends newly seen activators to the known activators file, but only when the file is there:
// without it they stay in memory only.
void AppendNewActivators(const QStringList& baseCallsigns);

} // namespace tarnlight
