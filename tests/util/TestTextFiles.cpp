// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"
#include "util/TextFiles.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Checks how text is cut into lines and how whole files are read, appended to and replaced. The
// file cases work in a temporary folder: they write the starting bytes, call the helper and
// compare the raw bytes read back, so that line ends and encoding count too. Failures are tested
// together with the state they leave behind, since a refused write must not change or create
// anything.
class TestTextFiles : public QObject {
    Q_OBJECT

private slots:
    void splitLines_atEveryKindOfLineEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("no line end") << QStringLiteral("a") << QStringList{u"a"_qs};
        // A line end closes its line and opens no new one, so the final LF adds no empty third
        // entry.
        QTest::newRow("LF") << QStringLiteral("a\nb\n") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("lone CR") << QStringLiteral("a\rb\r") << QStringList{u"a"_qs, u"b"_qs};
        // The text reads as LF, CR LF, CR: the first ends "a" and the other two each end a blank
        // line. An LF followed by a CR is not a pair, or one blank line would be lost.
        QTest::newRow("blank lines kept") << QStringLiteral("a\n\r\n\rb") << QStringList{u"a"_qs, {}, {}, u"b"_qs};
    }
    void splitLines_atEveryKindOfLineEnd() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SplitLines(text), lines);
    }

    void append_followsTheFilesLineEnds_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("LF file") << QByteArray("G4ABC\n") << QByteArray("G4ABC\nM0XYZ\nF5QQQ\n");
        QTest::newRow("CR LF file") << QByteArray("G4ABC\r\n") << QByteArray("G4ABC\r\nM0XYZ\r\nF5QQQ\r\n");
        // The unfinished last line gets its end first, otherwise the file would hold "G3DEFM0XYZ"
        // as one line.
        QTest::newRow("last line without its end")
            << QByteArray("G4ABC\nG3DEF") << QByteArray("G4ABC\nG3DEF\nM0XYZ\nF5QQQ\n");
        // An empty file has no line end to copy, so LF is used, and no blank line comes before the
        // first entry.
        QTest::newRow("empty file") << QByteArray() << QByteArray("M0XYZ\nF5QQQ\n");
    }
    void append_followsTheFilesLineEnds() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TempAppFolder folder;
        const QString path = folder.write(QStringLiteral("SOTAActivators.txt"), before);
        QVERIFY(AppendLinesToExistingFile(path, {QStringLiteral("M0XYZ"), QStringLiteral("F5QQQ")}));
        QCOMPARE(folder.read(QStringLiteral("SOTAActivators.txt")), after);
    }

    void append_neverCreatesOrWritesAReadOnlyFile() {
        TempAppFolder folder;
        // An append must fail on a missing file, whereas simply opening it for appending would
        // create it.
        QVERIFY(!AppendLinesToExistingFile(folder.file(QStringLiteral("absent.txt")), {QStringLiteral("M0XYZ")}));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("absent.txt"))));

        const QString path = folder.write(QStringLiteral("locked.txt"), "G4ABC\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(!AppendLinesToExistingFile(path, {QStringLiteral("M0XYZ")}));
        QCOMPARE(folder.read(QStringLiteral("locked.txt")), QByteArray("G4ABC\n"));
    }

    void writeAtomically_replacesWholeOrLeavesTheOldFile() {
        TempAppFolder folder;
        // The old content is longer than the new, so a write that did not replace the whole file
        // would leave its tail visible.
        const QString path = folder.write(QStringLiteral("copy.txt"), "old content that is longer");
        QVERIFY(WriteTextFileAtomically(path, QStringLiteral("new é")));
        QCOMPARE(folder.read(QStringLiteral("copy.txt")), QByteArray("new \xC3\xA9"));

        // On Unix, renaming a new file over this one needs write permission for the folder only,
        // so the target's own read-only state has to be honoured separately.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY(!WriteTextFileAtomically(path, QStringLiteral("newer")));
        QCOMPARE(folder.read(QStringLiteral("copy.txt")), QByteArray("new \xC3\xA9"));
        QVERIFY(!WriteTextFileAtomically(folder.file(QStringLiteral("no/such/folder.txt")), QStringLiteral("x")));
    }

    void readTextFile_decodesUtf8OrLatin1() {
        TempAppFolder folder;
        QString text;
        QString errorText;
        QVERIFY(ReadTextFile(folder.write(QStringLiteral("u.txt"), "G4ABC \xC3\xA9"), text, errorText));
        QCOMPARE(text, QStringLiteral("G4ABC é"));
        // A lone 0xE9 starts a UTF-8 sequence that never ends, so the bytes are not valid UTF-8
        // and have to be read as Latin-1, where 0xE9 is é.
        QVERIFY(ReadTextFile(folder.write(QStringLiteral("l.txt"), "G4ABC \xE9"), text, errorText));
        QCOMPARE(text, QStringLiteral("G4ABC é"));
        QVERIFY(!ReadTextFile(folder.file(QStringLiteral("absent.txt")), text, errorText));
        QVERIFY(!errorText.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "TestTextFiles.moc"
