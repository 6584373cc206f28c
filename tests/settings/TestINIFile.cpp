// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/INIFile.h"
#include "settings/clsINIUtilities.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace tarnlight;
using tarnlight::test::TempAppFolder;

namespace {

// A hand-edited file with most of what a reader meets: a byte order mark, lines before any
// section, comments, a header without "]", lines without "=", blanks everywhere, a repeated
// section, mixed line ends, stray carriage returns and a line in Latin-1.
const QByteArray MessyFile = "\xEF\xBB\xBF"
                             "Orphan=before any section\r\n"
                             "; a comment=not a key\r\n"
                             "[General]\r\n"
                             "  FilterStation  =  G4ABC  \r\n"
                             "no equals sign here\r\n"
                             "Empty=\r\n"
                             "Equals=a=b\r\n"
                             "[Broken\r\n"
                             "Broken=inside a broken header\r\n"
                             "\r\n"
                             "[ reverseBEACONnetwork ]\n"
                             "RBNHost=telnet.example.org\n"
                             "Summit=Pic du Midi d'Oss\xE9u\n"
                             "[General]\r\n"
                             "Second=from the repeated section\r\n"
                             "Stray=a\rb\r\r\n"
                             "#Hash=commented out\r\n"
                             "\tTabbed\t=\tvalue\t\r\n"
                             "[Last]\r\n"
                             "NoLineEnd=end";

// A save's worth of writes: values replaced in place, in a repeated section, new keys and a new
// section, a key written twice, values with blanks, line breaks and over the length limit, and
// names that cannot be stored.
void WriteSettings(clsINIUtilities& ini) {
    // The case of section and key differs from the file's on purpose, and the blanks around the
    // value are not stored: the line ends up holding M0XYZ.
    ini.WriteStringKey("general", "FILTERSTATION", "  M0XYZ  ");
    // In MessyFile this key stands under the second [General], so the write has to look past the
    // first.
    ini.WriteStringKey("General", "Second", "replaced in the repeated section");
    // Stored as 2, then overwritten by the last write below; in a grouped update the second write
    // must win over one that is not yet in the file.
    ini.WriteIntegerKey("General", "New", 2.5);
    ini.WriteTrueFalseKey("Gateway", "GatewayEnabled", -1);
    // Each of the two line-break characters becomes a blank, so two blanks stand between the words
    // when the value is read back.
    ini.WriteStringKey("Gateway", "Comment", "two\r\nlines");
    ini.WriteStringKey("Last", "Long", QString(200, u'x'));
    // A key cannot hold "=", so this stores nothing, and the writes around it must go through all
    // the same.
    ini.WriteStringKey("General", "a=b", "refused");
    ini.WriteStringKey("General", "New", "written twice");
}

} // namespace

// Tests the INI functions on files in a fresh TempAppFolder per test, so no test depends on
// another's files. ReadINIValue, ReadINISection and WriteINIValue come first, then
// clsINIUtilities, which adds typed keys, grouped updates and a whole-file read. Many writes are
// compared byte for byte, since the rule is that a write changes its own line and keeps the rest.
// Grouped updates are checked against a second file that got the same writes one at a time.
class TestINIFile : public QObject {
    Q_OBJECT

private slots:
    // An expected "" stands for a value that is empty as well as for one that is not found; the
    // read does not tell the two apart.
    void read_findsValuesInMessyFile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks around key and value") << "General"
                                                     << "FilterStation"
                                                     << "G4ABC";
        QTest::newRow("section and key in any case") << "GENERAL"
                                                     << "filterstation"
                                                     << "G4ABC";
        QTest::newRow("blanks around the section name") << "ReverseBeaconNetwork"
                                                        << "RBNHost"
                                                        << "telnet.example.org";
        QTest::newRow("empty value") << "General"
                                     << "Empty"
                                     << "";
        QTest::newRow("value holding an equals sign") << "General"
                                                      << "Equals"
                                                      << "a=b";
        // A section that appears twice counts as one: the key is found under the second header.
        QTest::newRow("repeated section") << "General"
                                          << "Second"
                                          << "from the repeated section";
        QTest::newRow("tabs") << "General"
                              << "Tabbed"
                              << "value";
        // The lone byte E9 is not valid UTF-8 here, so this line is read as Latin-1 and gives é.
        QTest::newRow("Latin-1 line") << "ReverseBeaconNetwork"
                                      << "Summit" << QString::fromUtf8("Pic du Midi d'Osséu");
        // The file has "a\rb\r\r\n": the inner carriage return turns into a blank, the ones before
        // the line end are trimmed.
        QTest::newRow("stray carriage returns read as blanks") << "General"
                                                               << "Stray"
                                                               << "a b";
        QTest::newRow("no line end at the end") << "Last"
                                                << "NoLineEnd"
                                                << "end";
        QTest::newRow("key before any section") << "General"
                                                << "Orphan"
                                                << "";
        QTest::newRow("comment") << "General"
                                 << "#Hash"
                                 << "";
        // Without its "]" the line opens no section, so nothing can be found under that name.
        QTest::newRow("broken header is no section") << "Broken"
                                                     << "Broken"
                                                     << "";
        QTest::newRow("missing key") << "General"
                                     << "Nothing"
                                     << "";
        QTest::newRow("missing section") << "Gateway"
                                         << "FilterStation"
                                         << "";
        QTest::newRow("empty section") << ""
                                       << "FilterStation"
                                       << "";
        QTest::newRow("empty key") << "General"
                                   << ""
                                   << "";
    }
    // Each row is read twice, as a single key and from the whole section. The result of
    // ReadINISection has case-folded keys, so a lookup in it must fold the key first.
    void read_findsValuesInMessyFile() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TempAppFolder folder;
        const QString path = folder.write("Messy.ini", MessyFile);
        QCOMPARE(ReadINIValue(path, section, key), expected);
        // A whole section read at once gives each key what a read of the key gives.
        QCOMPARE(ReadINISection(path, section).value(key.toCaseFolded()), expected);
    }

    void read_missingOrUnreadableFileIsEmpty() {
        TempAppFolder folder;
        QCOMPARE(ReadINIValue(folder.file("Missing.ini"), "General", "Key"), QString());
        // An empty path and, next, a folder in place of a file give an empty value, like a missing
        // file.
        QCOMPARE(ReadINIValue("", "General", "Key"), QString());
        QCOMPARE(ReadINIValue(folder.path(), "General", "Key"), QString());
        // Reading must not create the file it looks for.
        QVERIFY(!QFile::exists(folder.file("Missing.ini")));
    }

    void read_cutsLongValueToItsFirst127Characters() {
        TempAppFolder folder;
        const QString path = folder.file("Long.ini");
        QString value;
        // The letters run from a to z over and over, so the result shows which part was kept; the
        // last one kept, at index 126, is 'w'.
        for (int i = 0; i < 200; ++i)
            value += QChar(u'a' + i % 26);
        QVERIFY(WriteINIValue(path, "General", "Long", value));
        QCOMPARE(ReadINIValue(path, "General", "Long"), value.left(127));
        // The limit applies to reading; the file holds all 200 characters.
        QVERIFY(folder.read("Long.ini").contains(value.toUtf8()));

        // A character of two UTF-16 units across the limit is left out whole.
        const QString emojiAtTheLimit = QString(126, u'a') + QString::fromUtf8("\U0001F600") + "b";
        QVERIFY(WriteINIValue(path, "General", "Emoji", emojiAtTheLimit));
        // The emoji takes units 127 and 128. Cutting after 127 would leave half a surrogate pair,
        // so the value ends at 126.
        QCOMPARE(ReadINIValue(path, "General", "Emoji"), QString(126, u'a'));
    }

    void write_replacesValueInPlaceKeepingTheRest_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("oldLine");
        QTest::addColumn<QByteArray>("newLine");
        // The key keeps the file's spelling and the blanks up to the value stay, while the blanks
        // after the old value go with it.
        QTest::newRow("blanks kept before the value")
            << "general"
            << "FILTERSTATION" << QByteArray("  FilterStation  =  G4ABC  \r\n")
            << QByteArray("  FilterStation  =  M0XYZ\r\n");
        // The line end belongs to the line: this one keeps its LF though most of the file uses CR
        // LF.
        QTest::newRow("LF line in a CR LF file")
            << "ReverseBeaconNetwork"
            << "RBNHost" << QByteArray("RBNHost=telnet.example.org\n") << QByteArray("RBNHost=M0XYZ\n");
        QTest::newRow("Latin-1 line becomes UTF-8")
            << "ReverseBeaconNetwork"
            << "Summit" << QByteArray("Summit=Pic du Midi d'Oss\xE9u\n") << QByteArray("Summit=M0XYZ\n");
        QTest::newRow("key in the repeated section")
            << "General"
            << "Second" << QByteArray("Second=from the repeated section\r\n") << QByteArray("Second=M0XYZ\r\n");
        QTest::newRow("last line without line end")
            << "Last"
            << "NoLineEnd" << QByteArray("NoLineEnd=end") << QByteArray("NoLineEnd=M0XYZ");
    }
    // The expected file is MessyFile with one line swapped, so the byte order mark, the comments
    // and the stray carriage returns must survive. QByteArray::replace changes each match, so an
    // oldLine must occur just once in MessyFile.
    void write_replacesValueInPlaceKeepingTheRest() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, oldLine);
        QFETCH(QByteArray, newLine);
        TempAppFolder folder;
        const QString path = folder.write("Messy.ini", MessyFile);
        QVERIFY(WriteINIValue(path, section, key, "M0XYZ"));
        QByteArray expected = MessyFile;
        expected.replace(oldLine, newLine);
        QCOMPARE(folder.read("Messy.ini"), expected);
        QCOMPARE(ReadINIValue(path, section, key), QString("M0XYZ"));
    }

    void write_addsKeysAndSectionsWithTheFileLineEnds_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QByteArray>("after");
        // With no file there is no line end to copy, so CR LF is used.
        QTest::newRow("new file uses CR LF") << QByteArray() << "General" << QByteArray("[General]\r\nKey=v\r\n");
        QTest::newRow("new section after a blank line")
            << QByteArray("[A]\nx=1\n") << "General" << QByteArray("[A]\nx=1\n\n[General]\nKey=v\n");
        // The key goes in directly after x=1, which leaves the blank line as the gap before [B].
        QTest::newRow("new key after the section's last line, before its blank lines")
            << QByteArray("[General]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << "general"
            << QByteArray("[General]\r\nx=1\r\nKey=v\r\n\r\n[B]\r\ny=2\r\n");
        // The last line first gets its missing line end; otherwise the result would be "x=1Key=v".
        QTest::newRow("new key in the last section without line end")
            << QByteArray("[General]\nx=1") << "General" << QByteArray("[General]\nx=1\nKey=v\n");
        // Text that is no setting is kept as it is, and since it holds no line end, CR LF is used
        // as in a new file.
        QTest::newRow("junk without sections is kept")
            << QByteArray("junk\x01\x02 no section") << "General"
            << QByteArray("junk\x01\x02 no section\r\n\r\n[General]\r\nKey=v\r\n");
    }
    void write_addsKeysAndSectionsWithTheFileLineEnds() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QByteArray, after);
        TempAppFolder folder;
        const QString path = folder.file("Settings.ini");
        // An empty cell means that no file exists, not that the file is empty.
        if (!before.isEmpty())
            folder.write("Settings.ini", before);
        QVERIFY(WriteINIValue(path, section, "Key", "v"));
        QCOMPARE(folder.read("Settings.ini"), after);
    }

    void write_keepsValueOnOneLine() {
        TempAppFolder folder;
        const QString path = folder.file("Settings.ini");
        // Written as it is, this value would add a [Gateway] section with a password line. Each
        // line-break character becomes a blank instead, so CR LF gives two and LF one.
        QVERIFY(WriteINIValue(path, "General", "Comment", "first\r\n[Gateway]\nSotawatchPassword=x"));
        QCOMPARE(ReadINIValue(path, "General", "Comment"), QString("first  [Gateway] SotawatchPassword=x"));
        QCOMPARE(ReadINIValue(path, "Gateway", "SotawatchPassword"), QString());
    }

    void write_refusesWhatItCannotStore_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty section") << ""
                                       << "Key";
        // Blanks around a key do not count, so this one is empty too.
        QTest::newRow("empty key") << "General"
                                   << "  ";
        // The first "=" ends the key when a line is read, so this would come back as key "a" with
        // the value "b=v".
        QTest::newRow("equals sign in key") << "General"
                                            << "a=b";
        QTest::newRow("line break in key") << "General"
                                           << "a\nb";
        QTest::newRow("key read as a comment") << "General"
                                               << ";Key";
        QTest::newRow("bracket in section") << "Gen]eral"
                                            << "Key";
    }
    void write_refusesWhatItCannotStore() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        TempAppFolder folder;
        QVERIFY(!WriteINIValue(folder.file("Settings.ini"), section, key, "v"));
        // A refusal comes before the file is created.
        QVERIFY(!QFile::exists(folder.file("Settings.ini")));
        QVERIFY(!WriteINIValue("", "General", "Key", "v"));
    }

    void write_readOnlyFileIsLeftAsItWas() {
        TempAppFolder folder;
        const QString path = folder.write("Settings.ini", "[General]\r\nKey=old\r\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        // On Unix, replacing a file by renaming needs write permission on the folder, not on the
        // file, so a read-only file has to be respected explicitly. Tried for a changed key and
        // for a new one.
        QVERIFY(!WriteINIValue(path, "General", "Key", "new"));
        QVERIFY(!WriteINIValue(path, "General", "Other", "new"));
        QCOMPARE(folder.read("Settings.ini"), QByteArray("[General]\r\nKey=old\r\n"));
    }

    void write_keepsOwnerOnlyPermissions() {
        TempAppFolder folder;
        const QString path = folder.write("Settings.ini", "[General]\r\nKey=old\r\n");
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(path, ownerOnly));
        QVERIFY(WriteINIValue(path, "General", "Key", "new"));
        // Qt also reports what the current user may do (ReadUser, WriteUser). Those bits are
        // masked out; a file recreated with default permissions could show group or other bits
        // here.
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    }

    void write_failsWhenFolderIsMissing() {
        TempAppFolder folder;
        QVERIFY(!WriteINIValue(folder.file("NoSuchFolder/Settings.ini"), "General", "Key", "v"));
        QVERIFY(!WriteINIValue(folder.path(), "General", "Key", "v"));
    }

    void readWrite_hugeJunkFileIsKeptAndStillServes() {
        TempAppFolder folder;
        // Random bytes with a few line breaks, among them lines far longer than any setting.
        QByteArray junk(3 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (char& byte : junk)
            byte = static_cast<char>(random.bounded(256));
        // Removes the line feeds that came by chance; the two set next are then the only ones and
        // give lines of 100 bytes, nearly 2 MiB and nearly 1 MiB.
        junk.replace('\n', 'x');
        junk[100] = '\n';
        junk[2 * 1024 * 1024] = '\n';
        const QString path = folder.write("Junk.ini", junk);
        QCOMPARE(ReadINIValue(path, "General", "Key"), QString());
        QVERIFY(WriteINIValue(path, "General", "Key", "v"));
        QVERIFY(folder.read("Junk.ini").startsWith(junk));
        QCOMPARE(ReadINIValue(path, "General", "Key"), QString("v"));
    }

    void readWrite_valueOnAVeryLongLine() {
        TempAppFolder folder;
        const QByteArray longValue(200 * 1024, 'z');
        const QString path = folder.write("Long.ini", "[General]\nKey=" + longValue + "\nNext=1\n");
        QCOMPARE(ReadINIValue(path, "General", "Key"), QString(127, u'z'));
        QVERIFY(WriteINIValue(path, "General", "Key", "short"));
        // The whole old line of over 200 KiB is replaced, not just the part a read returns, and
        // the line after it stays.
        QCOMPARE(folder.read("Long.ini"), QByteArray("[General]\nKey=short\nNext=1\n"));

        // Two-byte characters after "Key=": the 64 KiB head of the line ends inside one of them,
        // and the line is still read as UTF-8.
        const QString accented(40 * 1024, u'\u00e9');
        folder.write("Accented.ini", "[General]\nKey=" + accented.toUtf8() + "\nNext=1\n");
        QCOMPARE(ReadINIValue(folder.file("Accented.ini"), "General", "Key"), accented.left(127));
    }

    // clsINIUtilities

    void update_storesEveryWriteWithOneRewriteAtItsEnd() {
        TempAppFolder folder;
        clsINIUtilities oneByOne;
        oneByOne.INIPath = folder.write("OneByOne.ini", MessyFile);
        WriteSettings(oneByOne);

        clsINIUtilities ini;
        ini.INIPath = folder.write("Settings.ini", MessyFile);
        ini.BeginUpdate();
        // A second call does not nest: the single EndUpdate below closes the update.
        ini.BeginUpdate();
        WriteSettings(ini);
        // Nothing reaches the file while the update is open.
        QCOMPARE(folder.read("Settings.ini"), MessyFile);
        // Reads during the update see what the file will hold.
        for (const auto& [section, key] : {std::pair{"General", "FilterStation"},
                                           {"GENERAL", "new"},
                                           {"Gateway", "Comment"},
                                           {"Last", "Long"},
                                           {"Last", "NoLineEnd"},
                                           {"General", "a=b"}})
            QCOMPARE(ini.ReadStringKey(section, key), oneByOne.ReadStringKey(section, key));
        QVERIFY(ini.ReadTrueFalseKey("Gateway", "GatewayEnabled"));

        QVERIFY(ini.EndUpdate());
        QCOMPARE(folder.read("Settings.ini"), folder.read("OneByOne.ini"));
        // After the update writes store at once again.
        ini.WriteStringKey("General", "After", "at once");
        QCOMPARE(ReadINIValue(ini.INIPath, "General", "After"), QString("at once"));
        // Without an open update there is nothing to store, and that counts as success.
        QVERIFY(ini.EndUpdate());
    }

    // However the file looks, one rewrite stores exactly what the writes one by one would have.
    void update_matchesTheWritesOneByOne_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no file yet") << QByteArray();
        QTest::newRow("messy file") << MessyFile;
        // New keys go before a section's closing blank lines, so the update has to find that place
        // as the single writes do.
        QTest::newRow("blank lines ending the sections")
            << QByteArray("[General]\r\nA=1\r\n\r\n\r\n[Gateway]\r\nB=2\r\n\r\n[Last]\r\n\r\n");
        // Second and New stand in the repeated section and must be replaced there, not added under
        // the first header.
        QTest::newRow("section repeated, key only in the repeat")
            << QByteArray("[general]\nX=1\n[Other]\nY=2\n[GENERAL]\nSecond=old\nNew=old\n");
        // The header needs a line end before a key can follow it.
        QTest::newRow("no line end after a header") << QByteArray("[Gateway]");
        QTest::newRow("only blank lines") << QByteArray("\n\n");
    }
    void update_matchesTheWritesOneByOne() {
        QFETCH(QByteArray, file);
        TempAppFolder folder;
        // One lambda for both files, so the two runs cannot drift apart.
        const auto writes = [](clsINIUtilities& ini) {
            WriteSettings(ini);
            // New sections and keys between each other's.
            ini.WriteStringKey("Added", "First", "1");
            ini.WriteStringKey("Gateway", "Later", "2");
            ini.WriteStringKey("Added2", "Other", "3");
            // Differs in case from the "Added" written before: the key joins that new section, and
            // the next write replaces the 1 of its First by 5.
            ini.WriteStringKey("ADDED", "Second", "4");
            ini.WriteStringKey("added", "first", "5");
        };
        clsINIUtilities oneByOne;
        // For the row without a file just the path is set, so the first write has to create the
        // file.
        oneByOne.INIPath = file.isEmpty() ? folder.file("OneByOne.ini") : folder.write("OneByOne.ini", file);
        writes(oneByOne);
        clsINIUtilities ini;
        ini.INIPath = file.isEmpty() ? folder.file("Settings.ini") : folder.write("Settings.ini", file);
        ini.BeginUpdate();
        writes(ini);
        QVERIFY(ini.EndUpdate());
        QCOMPARE(folder.read("Settings.ini"), folder.read("OneByOne.ini"));
    }

    void readWholeFile_readsAsKeyByKey() {
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.write("Settings.ini", MessyFile);
        // From here on reads on this object must give what a read of the file gives, for missing
        // sections and odd lines as well.
        ini.ReadWholeFile();
        for (const auto& [section, key] : {std::pair{"General", "FilterStation"},
                                           {"GENERAL", "second"},
                                           {"General", "Empty"},
                                           {"General", "Equals"},
                                           {"General", "Stray"},
                                           {"General", "Tabbed"},
                                           {"General", "Hash"},
                                           {"Broken", "Broken"},
                                           {"ReverseBeaconNetwork", "Summit"},
                                           {"Last", "NoLineEnd"},
                                           {"Nowhere", "Orphan"},
                                           {"", "Orphan"}})
            QCOMPARE(ini.ReadStringKey(section, key), ReadINIValue(ini.INIPath, section, key));
        // A write stores into the file, and later reads see it.
        ini.WriteStringKey("General", "FilterStation", "VE*");
        // Before the write this read gave G4ABC, so a stale copy would show here.
        QCOMPARE(ini.ReadStringKey("General", "FilterStation"), QString("VE*"));
    }

    void update_failedStoreLeavesTheFileAsItWas() {
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.write("Settings.ini", "[General]\r\nKey=old\r\n");
        QVERIFY(QFile::setPermissions(ini.INIPath, QFile::ReadOwner | QFile::ReadGroup));
        ini.BeginUpdate();
        WriteSettings(ini);
        QString reason;
        // EndUpdate is where a failed store shows, as the writes before it were just held.
        QVERIFY(!ini.EndUpdate(&reason));
        QCOMPARE(reason, QString("the file is read-only"));
        QCOMPARE(folder.read("Settings.ini"), QByteArray("[General]\r\nKey=old\r\n"));
        // The held writes are dropped after the failure: the key reads as the file has it, which
        // is not at all, and not as M0XYZ.
        QCOMPARE(ini.ReadStringKey("General", "FilterStation"), QString());

        ini.INIPath = folder.file("NoSuchFolder/Settings.ini");
        ini.BeginUpdate();
        WriteSettings(ini);
        // Cleared so that the check below proves this call gave a reason of its own.
        reason.clear();
        QVERIFY(!ini.EndUpdate(&reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(!QFile::exists(ini.INIPath));
    }

    void readTrueFalseKey_acceptsTheTrueWords_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("lower-case yes with blanks") << QByteArray("Flag=  yes  ") << true;
        QTest::newRow("True") << QByteArray("Flag=True") << true;
        QTest::newRow("1") << QByteArray("Flag=1") << true;
        QTest::newRow("-1") << QByteArray("Flag=-1") << true;
        // A non-zero number is not enough: 1 and -1 are true, 2 is not.
        QTest::newRow("2") << QByteArray("Flag=2") << false;
        QTest::newRow("TRUEISH") << QByteArray("Flag=TRUEISH") << false;
        QTest::newRow("empty") << QByteArray("Flag=") << false;
        QTest::newRow("missing") << QByteArray("Other=True") << false;
    }
    void readTrueFalseKey_acceptsTheTrueWords() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, expected);
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.write("Settings.ini", "[General]\n" + stored + "\n");
        QCOMPARE(ini.ReadTrueFalseKey("General", "Flag"), expected);
        // The check box form follows the same rule but gives 1 for true, also where -1 is stored.
        QCOMPARE(ini.ReadOldCheckBoxKey("General", "Flag"), qint16(expected ? 1 : 0));
    }

    void readNumericKey_readsLeadingNumberWithPoint_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<double>("expected");
        // Reading stops at the first character that is no part of the number, so this gives 15;
        // with no number in front the result is 0.
        QTest::newRow("number then a word") << QByteArray("Number=15 minutes") << 15.0;
        QTest::newRow("letters only") << QByteArray("Number=abc") << 0.0;
        QTest::newRow("point under a comma locale") << QByteArray("Number=2.5") << 2.5;
        QTest::newRow("negative with blanks") << QByteArray("Number=  -3.25  ") << -3.25;
        QTest::newRow("empty") << QByteArray("Number=") << 0.0;
        QTest::newRow("missing") << QByteArray("Other=7") << 0.0;
    }
    void readNumericKey_readsLeadingNumberWithPoint() {
        QFETCH(QByteArray, stored);
        QFETCH(double, expected);
        // The run needs a system locale with a decimal comma, or the test stops here. Under a
        // locale with a point, the "2.5" row could not show that the stored form is independent of
        // the locale.
        QCOMPARE(QLocale::system().decimalPoint(), QString(","));
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.write("Settings.ini", "[General]\n" + stored + "\n");
        QCOMPARE(ini.ReadNumericKey("General", "Number"), expected);
    }

    void writeKeys_storeTheirPlainTextForm() {
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        ini.WriteStringKey("General", "Station", "  G4ABC  ");
        // Empty text is stored as the number 0, not as an empty value.
        ini.WriteIntegerKey("General", "EmptyText", QString());
        ini.WriteIntegerKey("General", "One", 1);
        // A half goes to the even neighbour: 2.5 is stored as 2, and the 7.5 of the next line as
        // 8.
        ini.WriteIntegerKey("General", "HalfToEven", 2.5);
        // The comma is taken as a decimal sign; read as a thousands separator, the text would give
        // 75.
        ini.WriteIntegerKey("General", "CommaText", QString("7,5"));
        ini.WriteTrueFalseKey("General", "MinusOne", -1);
        ini.WriteTrueFalseKey("General", "PlusOne", 1);
        // 2 is stored as False: writing takes 1 and -1 as true, as reading does.
        ini.WriteTrueFalseKey("General", "Two", 2);
        ini.WriteTrueFalseKey("General", "Zero", 0);
        QCOMPARE(folder.read("Settings.ini"), QByteArray("[General]\r\n"
                                                         "Station=G4ABC\r\n"
                                                         "EmptyText=0\r\n"
                                                         "One=1\r\n"
                                                         "HalfToEven=2\r\n"
                                                         "CommaText=8\r\n"
                                                         "MinusOne=True\r\n"
                                                         "PlusOne=True\r\n"
                                                         "Two=False\r\n"
                                                         "Zero=False\r\n"));
        QCOMPARE(ini.ReadStringKey("general", "STATION"), QString("G4ABC"));
    }
};

QTEST_GUILESS_MAIN(TestINIFile)
#include "TestINIFile.moc"
