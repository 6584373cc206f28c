// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Input.h"

#include "util/AppFolder.h"
#include "util/KnownActivatorsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace tarnlight::fuzz {

namespace {

// A temporary root holding the application folder "app" and the working folder "cwd" and nothing
// else while inputs run.
class Sandbox {
public:
    Sandbox() : m_root(QDir::tempPath() + QStringLiteral("/tarnlight-fuzz-XXXXXX")) {
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
        // static and outlast this constructor.
        static int argc = 1;
        static char name[] = "tarnlight-fuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv); // lives for the whole run
        QDir root(m_root.path());
        // With the working folder set to "cwd", a file written under a bare relative name lands
        // there, where check() finds it.
        if (!m_root.isValid() || !root.mkdir(QStringLiteral("app")) || !root.mkdir(QStringLiteral("cwd")) ||
            !QDir::setCurrent(root.filePath(QStringLiteral("cwd"))))
            fail("cannot create the temporary folders");
        m_app = root.filePath(QStringLiteral("app")) + u'/';
        qputenv("TARNLIGHT_FOLDER", m_app.toUtf8());
    }

    const QString& app() const { return m_app; }

    void empty() {
        QDir app(m_app);
        // This removes the folder itself along with its contents, so mkpath has to create it
        // again.
        app.removeRecursively();
        if (!app.mkpath(m_app))
            fail("cannot empty the application folder");
    }

    // Aborts when anything lies outside the application folder.
    void check() const {
        const QDir root(m_root.path());
        const QStringList atRoot =
            root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const QStringList inCwd = QDir(root.filePath(QStringLiteral("cwd")))
                                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The two entries expected at the root are "app" and "cwd". A stray file beside them makes
        // three, and hidden ones count too.
        if (atRoot.size() != 2 || !inCwd.isEmpty())
            fail(qPrintable(QStringLiteral("written outside the application folder: %1")
                                .arg((atRoot + inCwd).join(QStringLiteral(", ")))));
    }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "tarnlight-fuzz: %s\n", what);
        std::abort();
    }

    QTemporaryDir m_root;
    QString m_app;
};

// Built on first use, which is the first Input of the run, and then shared by all later inputs.
Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

} // namespace

// Emptying the folder first keeps files left by one input from affecting the next, so a failure
// depends on its own input.
Input::Input(const uint8_t* data, size_t size)
    : m_bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)) {
    TheSandbox().empty();
}

// Targets declare their Input first, so it is destroyed last and the check also covers what their
// other locals write while being destroyed.
Input::~Input() {
    TheSandbox().check();
}

QString Input::text() const {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result is assigned to a QString, so the type must be
    // spelled out here: with auto, hasError() would be asked before any decoding. Bytes that are
    // not valid UTF-8, such as a lone 0xE9, are read as Latin-1 instead.
    const QString decoded = utf8(m_bytes);
    return utf8.hasError() ? QString::fromLatin1(m_bytes) : decoded;
}

QString Input::writeFile(const QString& name) const {
    QFile file(TheSandbox().app() + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(m_bytes);
    return file.fileName();
}

QString AppFolderPath() {
    return TheSandbox().app();
}

// Call this after constructing the Input, whose constructor empties the application folder.
void WriteKnownActivatorsFile() {
    QFile known(AppFilePath(KnownActivatorsFileName));
    if (known.open(QIODevice::WriteOnly))
        known.write("G4ABC\r\n");
}

} // namespace tarnlight::fuzz
