// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/SpotTuner.h"

#include "rig/FlrigControl.h"
#include "rig/RigctldControl.h"
#include "settings/Controls.h"
#include "spots/Spot.h"
#include "util/MonitorView.h"

namespace tarnlight {

namespace {
constexpr int SettleMs = 1500;

// These must match the names the members register in Controls, since the changed signal is
// compared with them as text.
const QStringList RigSettings{QStringLiteral("optRigControlVia"), QStringLiteral("txtRigHost"),
                              QStringLiteral("txtRigPort")};

quint16 PortOr(const QString& text, quint16 usual) {
    bool ok = false;
    // Parsed as an int so that the range check sees the real number: 70000 is refused here, where
    // a cast to quint16 alone would wrap it to 4464.
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : usual;
}
} // namespace

std::unique_ptr<RigControl> MakeRigControl(int via, const QString& host, const QString& portText) {
    const QString name = host.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : host.trimmed();
    // An option group with nothing selected gives -1, which matches no case and ends at the null
    // return.
    switch (RigControlVia(via)) {
    case RigControlVia::Rigctld:
        return std::make_unique<RigctldControl>(name, PortOr(portText, DefaultRigctldPort));
    case RigControlVia::Flrig:
        return std::make_unique<FlrigControl>(name, PortOr(portText, DefaultFlrigPort));
    case RigControlVia::None:
        break;
    }
    return nullptr;
}

SpotTuner::SpotTuner(const Controls& controls, const HiddenSettings& modes, MonitorView& view, QObject* parent)
    : QObject(parent), m_controls(controls), m_modes(modes), m_view(view) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &SpotTuner::ApplySettings);
    connect(&controls, &Controls::changed, this, [this](const QString& name) {
        // Starting a timer that is already running begins its wait again.
        if (RigSettings.contains(name))
            m_settle.start();
    });
}

SpotTuner::~SpotTuner() = default;

void SpotTuner::ApplySettings() {
    // A direct call also ends a pending wait, so the same settings are not applied a second time.
    m_settle.stop();
    // The new control is built before the assignment destroys the old one, whose signal connection
    // goes with it.
    m_rig = MakeRigControl(m_controls.optRigControlVia, m_controls.txtRigHost, m_controls.txtRigPort);
    if (!m_rig) {
        showStatus(QString());
        return;
    }
    connect(m_rig.get(), &RigControl::statusChanged, this, &SpotTuner::showStatus);
    // A status set before the connection above was made would have gone unheard, so the current
    // one is fetched once.
    showStatus(m_rig->StatusText());
}

void SpotTuner::TuneSpot(const Spot* spot) {
    if (!m_rig) {
        showStatus(QStringLiteral("Not tuned: no rig control is chosen on the Settings tab"));
        return;
    }
    if (!spot) {
        showStatus(QStringLiteral("Not tuned: no spot is selected"));
        return;
    }
    QString whyNot;
    // The modes are read at each call, and whyNot is shown only when no tuning results.
    if (const std::optional<RigTuning> tuning = TuningForSpot(*spot, RigModesOf(m_modes), whyNot))
        m_rig->Tune(*tuning);
    else
        showStatus(whyNot);
}

void SpotTuner::showStatus(const QString& text) {
    m_view.SetRigStatus(text);
}

} // namespace tarnlight
