// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"

#include "util/FileWriter.h"

#include <QDir>
#include <QFile>

namespace tarnlight::test {

// Points the program's application folder at a temporary one through an environment variable, puts
// the variable back at the end, and gives tests access to the files there. Reading, writing,
// listing and checking for files first wait for the queued file writes, so a test sees what the
// program has already asked to save. The fixture functions need no folder, and EventLogMessages
// goes through read().
TempAppFolder::TempAppFolder()
    : m_previous(qgetenv("TARNLIGHT_FOLDER")), m_hadPrevious(qEnvironmentVariableIsSet("TARNLIGHT_FOLDER")) {
    qputenv("TARNLIGHT_FOLDER", m_dir.path().toUtf8());
}

TempAppFolder::~TempAppFolder() {
    // Nothing the program asked to write may land in the next test's folder, or in none.
    WaitForFileWrites();
    // qgetenv returns an empty value for an unset variable as well as for an empty one, so the
    // flag decides between restoring and removing.
    if (m_hadPrevious)
        qputenv("TARNLIGHT_FOLDER", m_previous);
    else
        qunsetenv("TARNLIGHT_FOLDER");
}

QString TempAppFolder::path() const {
    return m_dir.path() + u'/';
}

QString TempAppFolder::write(const QString& name, const QByteArray& content) const {
    // A write still queued for the same file would otherwise land later and replace this content.
    WaitForFileWrites();
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return f.fileName();
}

QByteArray TempAppFolder::read(const QString& name) const {
    WaitForFileWrites();
    QFile f(file(name));
    // A file that cannot be opened reads as empty, like a file with no content; exists() tells a
    // missing one apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempAppFolder::exists(const QString& name) const {
    WaitForFileWrites();
    return QFile::exists(file(name));
}

QStringList TempAppFolder::files(const QStringList& nameFilters) const {
    WaitForFileWrites();
    return QDir(path()).entryList(nameFilters, QDir::Files);
}

QString dataFile(const QString& name) {
    return QStringLiteral(TARNLIGHT_TEST_DATA "/") + name;
}

QByteArray readDataFile(const QString& name) {
    QFile file(dataFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList EventLogMessages(const TempAppFolder& folder) {
    QStringList messages;
    const QStringList lines = QString::fromUtf8(folder.read(QStringLiteral("TarnlightEventLog.txt")))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The first colon followed by a space ends the stamp: "10:30:00: Saved: a" gives "Saved:
        // a".
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        messages.append(colon < 0 ? line : line.mid(colon + 2));
    }
    return messages;
}

} // namespace tarnlight::test
