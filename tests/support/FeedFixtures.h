// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempAppFolder.h"

#include <QByteArray>
#include <QFile>

namespace tarnlight::test {

// An RSS feed item of a spot on 18 December 2026 at a UTC time ("hh:mm:ss").
inline QByteArray RssItem(const QByteArray& title, const QByteArray& time, const QByteArray& description) {
    return "<item>\n<title>" + title + "</title>\n<pubDate>Fri, 18 Dec 2026 " + time + " GMT</pubDate>\n<description>" +
           description + "</description>\n</item>\n";
}

// A whole RSS feed around the items.
inline QByteArray RssFeedOf(const QByteArray& items) {
    return "<rss version=\"2.0\">\n<channel>\n<lastBuildDate>Fri, 18 Dec 2026 12:00:00 GMT</lastBuildDate>\n" + items +
           "</channel>\n</rss>\n";
}

// The alerts page fixture: 35 alert tables from 18 December 2026 on, with every case the reader
// meets.
inline QByteArray AlertsPageFixture() {
    return readDataFile(QStringLiteral("alerts/SotawatchAlerts.html"));
}

} // namespace tarnlight::test
