// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"

namespace tarnlight {

Controls::MemberBase::MemberBase(Controls* owner, const char* name, Kind kind)
    : m_owner(owner), m_name(QString::fromLatin1(name)), m_kind(kind) {
    // A repeated name would replace the earlier member here but be listed twice in the order.
    m_owner->m_members.insert(m_name, this);
    m_owner->m_order.append(m_name);
}

void Controls::MemberBase::changed() {
    emit m_owner->changed(m_name);
}

Controls::Controls(QObject* parent) : QObject(parent) {
    connect(this, &Controls::changed, this, [this](const QString& name) {
        if (name == optSotawatchSource.name())
            FollowSotawatchSource();
    });
}

void Controls::FollowSotawatchSource() {
    // The assignment signals only a changed value, under the box's own name, so the handler in the
    // constructor does not call this again.
    chkSOTAWatchSpotsViaRSS = optSotawatchSource == int(SotawatchSource::RSSFeed) ? 1 : 0;
}

} // namespace tarnlight
