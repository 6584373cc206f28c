// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HeadlessView.h"

#include "util/ConnectionWarnings.h"

#include <utility>

namespace tarnlight {

namespace {
// Turns what the monitor would show on a window into status log lines. Warnings and the title are
// compared with the state remembered from the previous call, so that only changes are logged,
// while each message is logged. The icon of the latest message is kept as well, because the login
// test derives its exit code from it.
StatusLog::Priority PriorityOf(MonitorView::Icon icon) {
    switch (icon) {
    case MonitorView::Icon::Critical:
        return StatusLog::Priority::Error;
    case MonitorView::Icon::Exclamation:
        return StatusLog::Priority::Warning;
    case MonitorView::Icon::Question:
        return StatusLog::Priority::Notice;
    case MonitorView::Icon::Information:
    case MonitorView::Icon::None:
        break;
    }
    return StatusLog::Priority::Info;
}
} // namespace

HeadlessView::HeadlessView(StatusLog& log) : m_log(log) {}

void HeadlessView::SetControlVisible(const QString& objectName, bool visible) {
    // Names that match no connection warning fall through the loop and are ignored.
    for (const ConnectionWarning& warning : ConnectionWarnings()) {
        if (objectName != warning.label)
            continue;
        // A name not seen before starts as false, so hiding a warning that was never shown logs
        // nothing. The calls true, true, false give two lines: the warning, then "is back".
        if (std::exchange(m_warnings[objectName], visible) != visible)
            m_log.Write(visible ? StatusLog::Priority::Warning : StatusLog::Priority::Info,
                        visible ? warning.caption()
                                : QStringLiteral("The connection to ") + warning.what + QStringLiteral(" is back"));
        return;
    }
}

void HeadlessView::SetWindowTitle(const QString& title) {
    // m_title starts empty, so an empty first title is not logged.
    if (std::exchange(m_title, title) != title)
        m_log.Write(StatusLog::Priority::Info, title);
}

MonitorView::Button HeadlessView::ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    // Each message overwrites the icon, so a further message after the login result would decide
    // the exit code of RunTestLogin.
    m_lastMessageIcon = icon;
    m_log.Write(PriorityOf(icon), title + QStringLiteral(": ") + text);
    // With nobody to ask, a question is answered the safe way: the only one asks whether to delete.
    return buttons == Buttons::OkCancel ? Button::Cancel : Button::Ok;
}

} // namespace tarnlight
