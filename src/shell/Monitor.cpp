#include "shell/Monitor.h"

#include "shell/MonitorServices.h"
#include "shell/WindowState.h"

namespace tarnlight {

Monitor::Monitor(MonitorView& view, SoundPlayer& sound, PasswordStore& passwords, QObject* parent)
    : QObject(parent), m_view(view), m_sound(sound), m_passwords(passwords), m_state(std::make_unique<WindowState>()),
      m_ownServices(std::make_unique<MonitorServices>()), m_services(m_ownServices.get()) {
    m_tmrCheckSpots.setSingleShot(true);
    m_tmrCheckSpots.setInterval(5000);
}

Monitor::~Monitor() = default;

void Monitor::FormLoad(const QString&) {}
void Monitor::FormQueryUnload() {}
void Monitor::FormUnload() {}
void Monitor::TabChanged(int, int) {}
void Monitor::ReloadSpotList() {}
void Monitor::Refresh() {}
void Monitor::Test() {}
void Monitor::SecondsBetweenChecksLostFocus() {}
void Monitor::DuplicateSpotFilteringPeriodLostFocus() {}
void Monitor::MaximumSpotsInListLostFocus() {}
void Monitor::PlayAlertSound() {}
void Monitor::tmrCheckSpots_Timer() {}
void Monitor::InitializeInternetConnections() {}
void Monitor::CheckForSpots() {}
void Monitor::LoadInitialSpots() {}

} // namespace tarnlight
