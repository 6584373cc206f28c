// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"
#include "util/AppFolder.h"
#include "util/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnlight;
using tarnlight::test::TempAppFolder;

// Checks how paths are split into folder, file name and extension, how files are tested, measured
// and deleted, and where the application keeps its own files. The splitting works on text alone
// and is driven by a table. The file checks run in order on one real file in a temporary folder,
// each step relying on the state the one before it left. The application folder is steered through
// an environment variable, which has to be set before AppFolder is called.
class TestPathHelpers : public QObject {
    Q_OBJECT

private slots:
    // Each row gives one path and the result of four functions on it, so that their views of the
    // same text stay consistent. None of these paths needs to exist.
    void pathParts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("withSlash");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << ""
                               << "";
        // The slash is added by the text alone: a path that names a file gets one too.
        QTest::newRow("full path") << "/home/u/log.txt"
                                   << "/home/u/log.txt/"
                                   << "/home/u"
                                   << "log.txt"
                                   << "txt";
        QTest::newRow("bare name") << "log.txt"
                                   << "log.txt/"
                                   << ""
                                   << "log.txt"
                                   << "txt";
        // A slash already at the end is not doubled. The folder part loses it, and with nothing
        // after it the file name and extension are empty.
        QTest::newRow("folder with slash") << "/home/u/"
                                           << "/home/u/"
                                           << "/home/u"
                                           << ""
                                           << "";
        // In the root folder the slash is itself the folder and stays; dropping it would leave an
        // empty folder, as for a bare name.
        QTest::newRow("file in the root folder") << "/log.txt"
                                                 << "/log.txt/"
                                                 << "/"
                                                 << "log.txt"
                                                 << "txt";
        // Only GetFileNamePart treats the backslash as a separator. The folder part finds no slash
        // and is empty, and the slash that gets appended is a forward one.
        QTest::newRow("backslashes split the file name only") << "C:\\Logs\\spots.csv"
                                                              << "C:\\Logs\\spots.csv/"
                                                              << ""
                                                              << "spots.csv"
                                                              << "csv";
        // The extension is looked for in the file name only; otherwise this path would yield
        // v/log.
        QTest::newRow("point in the folder, none in the name") << "/home/u.v/log"
                                                               << "/home/u.v/log/"
                                                               << "/home/u.v"
                                                               << "log"
                                                               << "";
        // The last point counts, so the extension is gz and not tar.gz.
        QTest::newRow("two extensions") << "a/archive.tar.gz"
                                        << "a/archive.tar.gz/"
                                        << "a"
                                        << "archive.tar.gz"
                                        << "gz";
        QTest::newRow("name ending in a point") << "notes."
                                                << "notes./"
                                                << ""
                                                << "notes."
                                                << "";
    }
    void pathParts() {
        QFETCH(QString, path);
        QFETCH(QString, withSlash);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QCOMPARE(AddBackslash(path), withSlash);
        QCOMPARE(GetFolderPart(path), folder);
        QCOMPARE(GetFileNamePart(path), fileName);
        QCOMPARE(GetExtension(path), extension);
    }

    void fileFunctions_workOnRealFiles() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("spots.txt");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("12345");
        // Closing flushes the buffered bytes to disk; before that, the length read through the
        // path could still be 0.
        out.close();

        QVERIFY(FileExists(file));
        QCOMPARE(FileLength(file), qint64(5));
        QVERIFY(!FileExists(dir.path())); // a folder is no file
        QCOMPARE(FileLength(dir.path()), qint64(0));
        QVERIFY(!FileExists(""));
        QCOMPARE(FileLength(dir.filePath("absent.txt")), qint64(0));

        QVERIFY(!IsReadOnlyFile(file));
        // Takes away the write permission for owner, group and others alike, and leaves the file
        // that way for the delete below.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(IsReadOnlyFile(file)); // also for a user whose rights would let a write through
        // A folder or an absent path is not reported as read-only, so a false result does not mean
        // that the path can be written.
        QVERIFY(!IsReadOnlyFile(dir.path()));
        QVERIFY(!IsReadOnlyFile(dir.filePath("absent.txt")));

        // The file is still read-only here, and the delete has to succeed all the same.
        QVERIFY(DeleteFile(file));
        QVERIFY(!QFile::exists(file));
        // The result tells whether no file is left, not whether one was removed, so deleting twice
        // or passing an empty path counts as success.
        QVERIFY(DeleteFile(file)); // nothing left to delete
        QVERIFY(DeleteFile(""));
        QVERIFY(!DeleteFile(dir.path())); // folders are left alone
        QVERIFY(QDir(dir.path()).exists());
    }

    void appFolder_isTheNamedFolderCreatedWhenMissing() {
        TempAppFolder temp;
        // Two levels are missing, so creating just the last folder would not be enough.
        const QString folder = temp.file("not/yet");
        // Has to come before the AppFolder call, which takes its folder from this variable.
        qputenv("TARNLIGHT_FOLDER", folder.toUtf8());
        // The returned folder ends in a slash although the variable has none, so names can be
        // appended directly.
        QCOMPARE(AppFolder(), folder + u'/');
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(AppFilePath("Tarnlight.INI"), folder + "/Tarnlight.INI");
        QCOMPARE(AppFilePath("logs/spots.txt"), folder + "/logs/spots.txt");
        // Relative names, with or without a subfolder, go below the application folder; an
        // absolute path comes back unchanged.
        QCOMPARE(AppFilePath("/var/log/spots.txt"), QString("/var/log/spots.txt"));
    }
};

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "TestPathHelpers.moc"
