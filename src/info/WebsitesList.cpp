// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/WebsitesList.h"

#include "settings/INIFile.h"
#include "util/MonitorView.h"
#include "util/PathHelpers.h"

#include <QStringList>

namespace tarnlight {

namespace {
// Entry numbers run from 1 up to and including this one; an entry numbered higher is not read.
constexpr int EntriesPerSection = 100;

// The title is listed only when the collection accepts it, so each page line of the list has an
// entry under the same text and ViewSelectedWebsite can look it up by that line.
void addEntry(const QString& title, const QString& url, WebsiteCollection& colWebsites, QStringList& lines) {
    if (colWebsites.Add(std::make_shared<Website>(Website{title, url}), title))
        lines.append(title);
}

void addSection(const QString& path, const QString& section, WebsiteCollection& colWebsites, QStringList& lines) {
    // One read of the file for the whole section: it may be large, and 200 keys are looked up.
    const QHash<QString, QString> values = ReadINISection(path, section);
    // Entry 7 is read from the keys "7title" and "7url". A missing number gives empty values and
    // is skipped, so the entries after a gap are still found.
    for (int n = 1; n <= EntriesPerSection; ++n) {
        const QString number = QString::number(n);
        const QString title = values.value(number + QStringLiteral("title"));
        const QString url = values.value(number + QStringLiteral("url"));
        if (!title.isEmpty() && !url.isEmpty())
            addEntry(title, url, colWebsites, lines);
    }
}
} // namespace

void LoadWebsitesList(const QString& path, WebsiteCollection& colWebsites, MonitorView& view) {
    colWebsites.Clear();
    QStringList lines;
    if (FileExists(path)) {
        lines.append(QStringLiteral("==== General Information ===="));
        addSection(path, QStringLiteral("General"), colWebsites, lines);
        // Headings and empty lines go into the list alone, not into the collection, so selecting
        // one finds no page.
        lines << QString() << QStringLiteral("==== My Sites ====");
        addSection(path, QStringLiteral("MySites"), colWebsites, lines);
        lines << QString() << QStringLiteral("==== About the Author ====");
        addEntry(AuthorContactTitle, AuthorContactURL, colWebsites, lines);
        addEntry(AuthorActivationsTitle, AuthorActivationsURL, colWebsites, lines);
    }
    // Sent also when the file is missing, which empties the list on screen.
    view.SetWebsitesList(lines);
}

void ViewSelectedWebsite(const WebsiteCollection& colWebsites, MonitorView& view) {
    const WebsitePtr* website = colWebsites.Find(view.SelectedWebsiteLine());
    const QString url = website && *website ? (*website)->URL.trimmed() : QString();
    if (url.isEmpty()) {
        view.ShowMessage(QStringLiteral("View Website"), QStringLiteral("No website was selected."),
                         MonitorView::Icon::Information);
        return;
    }
    view.OpenInViewer(url);
}

} // namespace tarnlight
