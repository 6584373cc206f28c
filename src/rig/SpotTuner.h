// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/RigControl.h"
#include "rig/RigTuning.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace tarnlight {

class Controls;
class MonitorView;
struct HiddenSettings;
struct Spot;

// The programs a radio is tuned through, as the option optRigControlVia numbers them.
enum class RigControlVia { None = 0, Rigctld = 1, Flrig = 2 };
inline constexpr quint16 DefaultRigctldPort = 4532;
inline constexpr quint16 DefaultFlrigPort = 12345;

// The rig control of a choice of program, host and port: none for RigControlVia::None or an
// option outside the choices. A port text that is not a whole number from 1 to 65535 (an empty
// one too) gives the program's usual port.
std::unique_ptr<RigControl> MakeRigControl(int via, const QString& host, const QString& portText);

// Tunes the radio to spots through the rig control the Rig Control settings choose, and shows its
// status in the window: the rig's status while a program is chosen, nothing while none is. A
// change of those settings takes effect once they have stood still for a moment, so typing a host
// does not connect to each of its beginnings.
class SpotTuner : public QObject {
    Q_OBJECT

public:
    SpotTuner(const Controls& controls, const HiddenSettings& modes, MonitorView& view, QObject* parent = nullptr);
    ~SpotTuner() override;

    // Connects as the settings say now (after loading them).
    void ApplySettings();
    // Sets the radio to the spot's frequency and mode, or says in the status why it cannot. Nothing
    // else changes. spot may be null (no spot on the line): the status says so.
    void TuneSpot(const Spot* spot);

    RigControl* rig() const { return m_rig.get(); }

private:
    void showStatus(const QString& text);

    const Controls& m_controls;
    const HiddenSettings& m_modes;
    MonitorView& m_view;
    std::unique_ptr<RigControl> m_rig;
    QTimer m_settle;
};

} // namespace tarnlight
