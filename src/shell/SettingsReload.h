// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"

#include <QString>
#include <QStringList>

namespace tarnlight {

class Controls;
class PasswordStore;
struct HiddenSettings;

// Reads the settings file at path as a start would, into controls and hidden settings that hold
// their built-in values. False, with a one-line reason, when the file is there but cannot be read
// or when it holds a value that is refused (the file is then kept as LoadSettings keeps it);
// a missing file is no failure.
bool LoadSettingsAfresh(const QString& path, Controls& controls, HiddenSettings& hidden, PasswordStore& passwords,
                        QString& reason);

// The names of the controls whose values differ, in the controls' order.
QStringList ChangedControls(const Controls& before, const Controls& after);
// Gives target every value of source.
void TakeControls(const Controls& source, Controls& target);
// The settings file's keys of the hidden settings whose values differ.
QStringList ChangedHiddenSettings(const HiddenSettings& before, const HiddenSettings& after);
// What a callsign list gained and lost ("added G4ABC, M0XYZ; removed F1AAA"); empty when nothing.
QString CallsignListChanges(const TextCollection& before, const TextCollection& after);

} // namespace tarnlight
