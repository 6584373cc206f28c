// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarnlight::test {

// A fresh temporary application folder, set as TARNLIGHT_FOLDER for as long as it lives. Its
// reads and writes, and its end, come after the writes the program has asked of the file writer.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    // The folder with a trailing "/".
    QString path() const;
    QString file(const QString& name) const { return path() + name; }
    // Writes a whole file in the folder (UTF-8); returns its path.
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // The names of the files in the folder itself, of all or of those matching the filters.
    QStringList files(const QStringList& nameFilters = {}) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// A settings section that points every Sotawatch address at a closed port of this machine, for
// tests that run a whole Monitor: a test never reaches out to the real services.
inline constexpr char UnreachableSotawatchAddresses[] = "[URLTemplates]\r\n"
                                                        "RSSFeed=http://127.0.0.1:1/RssFeed\r\n"
                                                        "Twitter=http://127.0.0.1:1/search.json\r\n"
                                                        "SotawatchAlerts=http://127.0.0.1:1/alerts.php\r\n"
                                                        "SOTAAPI=http://127.0.0.1:1\r\n";

// The messages of the folder's event log without their time stamps; a separator entry reads " ".
QStringList EventLogMessages(const TempAppFolder& folder);

// The path of a fixture under tests/data.
QString dataFile(const QString& name);
// The bytes of a fixture under tests/data; empty when it cannot be read.
QByteArray readDataFile(const QString& name);

} // namespace tarnlight::test
