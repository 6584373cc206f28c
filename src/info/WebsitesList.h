// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "info/Website.h"

#include <QString>

namespace tarnlight {

class MonitorView;

// The websites file in the application folder.
inline const QString WebsitesFileName = QStringLiteral("SOTAWebsites.INI");

// The two pages about the author that close the list.
inline const QString AuthorContactTitle = QStringLiteral("Q0QQ Contact Information");
inline const QString AuthorContactURL = QStringLiteral("https://www.qrz.com/db/Q0QQ");
inline const QString AuthorActivationsTitle = QStringLiteral("Q0QQ's Summit Activation Photos and Reports");
inline const QString AuthorActivationsURL = QStringLiteral("https://www.sotadata.org.uk/en/activator/Q0QQ");

// Fills colWebsites and lstWebsites from the websites file at path: the "General" entries under
// their heading, the "MySites" entries under theirs, then the two author pages. Entries are
// numbered 1 to 100 in each section (with gaps); one is used only when both its title and its URL
// are there, and a title already listed is not listed again. Without the file both stay empty.
void LoadWebsitesList(const QString& path, WebsiteCollection& colWebsites, MonitorView& view);

// Opens the page of the selected list line in the browser, or says that no website was selected
// (nothing selected, a heading or an empty line).
void ViewSelectedWebsite(const WebsiteCollection& colWebsites, MonitorView& view);

} // namespace tarnlight
