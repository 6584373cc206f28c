#include "shell/HeadlessView.h"

#include <utility>

namespace tarnlight {

namespace {
struct Warning {
    const char* label;
    const char* shown;
    const char* gone;
};

// The window's connection warnings, with the line that tells each one's end.
const Warning Warnings[] = {
    {"lblNoConnectionToTwitter", "No Connection to Twitter", "The connection to Twitter is back"},
    {"lblNoSotawatchConnection", "No Connection to Sotawatch", "The connection to Sotawatch is back"},
    {"lblNoConnectionToRBN", "No Connection to Reverse Beacon Network",
     "The connection to Reverse Beacon Network is back"},
};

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
    for (const Warning& warning : Warnings) {
        if (objectName != QLatin1String(warning.label))
            continue;
        if (std::exchange(m_warnings[objectName], visible) != visible)
            m_log.Write(visible ? StatusLog::Priority::Warning : StatusLog::Priority::Info,
                        QString::fromLatin1(visible ? warning.shown : warning.gone));
        return;
    }
}

void HeadlessView::SetWindowTitle(const QString& title) {
    if (std::exchange(m_title, title) != title)
        m_log.Write(StatusLog::Priority::Info, title);
}

MonitorView::Button HeadlessView::ShowMessage(const QString& title, const QString& text, Icon icon, Buttons buttons) {
    m_lastMessageIcon = icon;
    m_log.Write(PriorityOf(icon), title + QStringLiteral(": ") + text);
    // With nobody to ask, a question is answered the safe way: the only one asks whether to delete.
    return buttons == Buttons::OkCancel ? Button::Cancel : Button::Ok;
}

} // namespace tarnlight
