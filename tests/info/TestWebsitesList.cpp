// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/WebsitesList.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"

#include <QtTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Checks how the websites file becomes the list on screen and how a selected line opens its page.
// load() writes the file and has LoadWebsitesList fill the view with headings, titles and blank
// lines, and the collection with the pages behind the titles; ViewSelectedWebsite then looks the
// selected text up in that collection. The tests share one folder, so a file stays until the next
// load() overwrites it or a test removes it.
const QString Author1 = AuthorContactTitle;
const QString Author2 = AuthorActivationsTitle;
} // namespace

class TestWebsitesList : public QObject {
    Q_OBJECT

    TempAppFolder m_folder;
    RecordingMonitorView m_view;
    WebsiteCollection m_websites;

    void load(const QByteArray& file) {
        m_folder.write(WebsitesFileName, file);
        LoadWebsitesList(m_folder.file(WebsitesFileName), m_websites, m_view);
    }
    QString urlOf(const QString& title) const {
        const WebsitePtr* website = m_websites.Find(title);
        return website ? (*website)->URL : QStringLiteral("<none>");
    }

private slots:
    void init() {
        m_view = RecordingMonitorView();
        m_websites.Clear();
    }

    void load_listsBothSectionsThenTheAuthor() {
        // Entries are listed by number from 1 to 100, not in file order: 101 is left out, and so
        // is 01 with its padding. Number 4 lacks an address and 5 a title, so both are skipped.
        // "first" at 6 and Third at 7 in the other section repeat earlier titles and are dropped.
        load("[General]\r\n"
             "3Title=Third\r\n3URL=https://example.org/3\r\n"
             "1Title=First\r\n1URL=https://example.org/1\r\n"
             "100Title=Hundredth\r\n100URL=https://example.org/100\r\n"
             "101Title=Beyond\r\n101URL=https://example.org/101\r\n"
             "01Title=Padded\r\n01URL=https://example.org/01\r\n"
             "4Title=No address\r\n"
             "5URL=https://example.org/untitled\r\n"
             "6Title=first\r\n6URL=https://example.org/again\r\n"
             "[MySites]\r\n"
             "2Title=Mine\r\n2URL=https://example.org/mine\r\n"
             "7Title=Third\r\n7URL=https://example.org/mine3\r\n");
        QCOMPARE(m_view.websites,
                 QStringList({"==== General Information ====", "First", "Third", "Hundredth", "",
                              "==== My Sites ====", "Mine", "", "==== About the Author ====", Author1, Author2}));
        // A title listed already keeps its first page, in any letter case.
        QCOMPARE(urlOf(QStringLiteral("Third")), QStringLiteral("https://example.org/3"));
        QCOMPARE(urlOf(QStringLiteral("First")), QStringLiteral("https://example.org/1"));
        // First, Third, Hundredth, Mine and the two author pages; headings and blank lines are not
        // in the collection.
        QCOMPARE(m_websites.Count(), 6);
        QVERIFY(urlOf(Author1).startsWith(QStringLiteral("https://")));
        QVERIFY(urlOf(Author2).startsWith(QStringLiteral("https://")));
    }

    void load_withoutTheFile_leavesTheListEmpty() {
        // Loading once with the file in place fills the list and the collection, so the second
        // load has to clear both, author pages included.
        load("[General]\r\n1Title=First\r\n1URL=https://example.org/1\r\n");
        QFile::remove(m_folder.file(WebsitesFileName));
        LoadWebsitesList(m_folder.file(WebsitesFileName), m_websites, m_view);
        QVERIFY(m_view.websites.isEmpty());
        QCOMPARE(m_websites.Count(), 0);
    }

    // Outside the first 100 numbers nothing is read, whatever the file holds; values keep their
    // blanks and quotes inside, and are cut where every settings value is.
    void load_largeOrOddFile_takesWhatTheRulesAllow() {
        QByteArray file = "[General]\r\n";
        // Titles repeat from number 151 on, but 1 to 100 give a hundred different ones, so none of
        // those is dropped as a duplicate.
        for (int n = 1; n <= 10000; ++n)
            file += QByteArray::number(n) + "Title=Page " + QByteArray::number(n % 150) + "\r\n" +
                    QByteArray::number(n) + "URL=https://example.org/" + QByteArray::number(n) + "\r\n";
        file += "[MySites]\r\n1Title=\r\n1URL=https://example.org/empty\r\n"
                "2Title=  Quoted \"page\"  \r\n2URL=  https://example.org/a b?q=\"x\"  \r\n"
                "3Title=" +
                QByteArray(300, 'T') + "\r\n3URL=https://example.org/long\r\n";
        load(file);
        // A heading and 100 pages, a blank line and a heading, two own sites, another blank line
        // and heading, and two author pages make 109. The own site with an empty title is skipped.
        QCOMPARE(m_view.websites.size(), 1 + 100 + 2 + 2 + 2 + 2);
        QCOMPARE(m_view.websites.at(100), QStringLiteral("Page 100"));
        QCOMPARE(urlOf(QStringLiteral("Quoted \"page\"")), QStringLiteral("https://example.org/a b?q=\"x\""));
        // Index 103 is the quoted title and 104 the one of 300 letters, cut to 127.
        QCOMPARE(m_view.websites.at(104).size(), 127);
    }

    void view_opensTheSelectedPageOrSaysNoneWasSelected_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("opened");
        QTest::newRow("an entry") << "Mine"
                                  << "https://example.org/mine";
        QTest::newRow("an entry, other case") << "MINE"
                                              << "https://example.org/mine";
        QTest::newRow("an author page") << Author1 << AuthorContactURL;
        // A heading is in the list but not in the collection, so selecting it counts as no
        // selection, like an empty line or an unknown title.
        QTest::newRow("a heading") << "==== My Sites ====" << QString();
        QTest::newRow("an empty line") << "" << QString();
        QTest::newRow("a title no longer listed") << "Gone" << QString();
    }
    void view_opensTheSelectedPageOrSaysNoneWasSelected() {
        QFETCH(QString, selected);
        QFETCH(QString, opened);
        // The blank after the address must not reach the page that is opened.
        load("[MySites]\r\n1Title=Mine\r\n1URL=https://example.org/mine \r\n");
        m_view.selectedWebsite = selected;
        ViewSelectedWebsite(m_websites, m_view);
        if (opened.isEmpty()) {
            QVERIFY(m_view.opened.isEmpty());
            QCOMPARE(m_view.messages.size(), 1);
            QCOMPARE(m_view.messages[0].title, QStringLiteral("View Website"));
            QCOMPARE(m_view.messages[0].text, QStringLiteral("No website was selected."));
            QCOMPARE(m_view.messages[0].icon, MonitorView::Icon::Information);
        } else {
            QCOMPARE(m_view.opened, QStringList{opened});
            QVERIFY(m_view.messages.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestWebsitesList)
#include "TestWebsitesList.moc"
