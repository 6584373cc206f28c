#include "support/TempAppFolder.h"

#include <QFile>

namespace tarnlight::test {

TempAppFolder::TempAppFolder()
    : m_previous(qgetenv("TARNLIGHT_FOLDER")), m_hadPrevious(qEnvironmentVariableIsSet("TARNLIGHT_FOLDER")) {
    qputenv("TARNLIGHT_FOLDER", m_dir.path().toUtf8());
}

TempAppFolder::~TempAppFolder() {
    if (m_hadPrevious)
        qputenv("TARNLIGHT_FOLDER", m_previous);
    else
        qunsetenv("TARNLIGHT_FOLDER");
}

QString TempAppFolder::path() const {
    return m_dir.path() + u'/';
}

QString TempAppFolder::write(const QString& name, const QByteArray& content) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return f.fileName();
}

QByteArray TempAppFolder::read(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dataFile(const QString& name) {
    return QStringLiteral(TARNLIGHT_TEST_DATA "/") + name;
}

} // namespace tarnlight::test
