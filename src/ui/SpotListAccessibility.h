// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tarnlight {

// What screen readers learn of a spot list view: a read-only, multi-line text with its
// selection, its characters' places and their offsets under a point. Installed with
// QAccessible::installFactory.
QAccessibleInterface* SpotListAccessibility(const QString& className, QObject* object);

} // namespace tarnlight
