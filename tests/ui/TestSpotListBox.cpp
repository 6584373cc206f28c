/*
 * Checks that the spot list box shows each new text exactly while editing just the part that
 * differs. Small helpers build lists like the program's, work out how many characters an edit of
 * given lines touches, and turn a text into the form the edit reads back. The data rows go through
 * Show and, where a size is given, through FindTextChange, whose result measures the edit. Further
 * tests cover a box written from outside, the undo history, and selecting and copying.
 */
#include "ui/SpotListBox.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using namespace tarnlight;

namespace {

QString Line(int n) {
    return QStringLiteral("L%1 W6ABC W6/CT-001").arg(n);
}

// Lines n = first down to first - count + 1 after a two-line heading, joined by CR LF as the spot
// list is.
QString List(int first, int count) {
    // A count of 0 gives the heading alone. There is no line break after the last line.
    QStringList lines{QStringLiteral("UTC Station"), QStringLiteral("===========")};
    for (int n = first; n > first - count; --n)
        lines.append(Line(n));
    return lines.join(QStringLiteral("\r\n"));
}

// The characters of some lines with one line break each: what an edit of just them touches.
int Characters(std::initializer_list<int> lines) {
    int characters = 0;
    for (int n : lines)
        characters += static_cast<int>(Line(n).size()) + 1;
    return characters;
}

// The pair is replaced first; otherwise each CR LF would turn into two line breaks.
// "b\rc\r\n\r\nd" becomes "b\nc\n\nd".
QString Bare(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The list works on the edit by reference, so the edit is declared first and destroyed last.
// Without wrapping, each line of text stays one line on screen.
struct Box {
    QPlainTextEdit edit;
    SpotListBox list{edit};
    Box() {
        edit.setReadOnly(true);
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(600, 300);
        edit.show();
    }
};

} // namespace

class TestSpotListBox : public QObject {
    Q_OBJECT

private slots:
    void show_editsOnlyWhatChanged_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("charactersEdited");
        // -1: the change replaces everything after the common beginning.
        QTest::newRow("new lines at the top, as many cut at the bottom")
            << List(10, 8) << List(12, 8) << Characters({12, 11, 4, 3});
        QTest::newRow("lines cut at the bottom") << List(10, 8) << List(10, 5) << Characters({5, 4, 3});
        QTest::newRow("lines added at the bottom") << List(10, 5) << List(10, 8) << Characters({5, 4, 3});
        QTest::newRow("unchanged") << List(10, 8) << List(10, 8) << 0;
        QTest::newRow("the heading alone") << List(10, 0) << List(10, 3) << Characters({10, 9, 8});
        // The 26 characters skipped are the heading: two lines of 11 characters, each with CR LF.
        // The new text so has L10 twice, and just one of them should count as inserted.
        QTest::newRow("a new line like the first old one")
            << List(10, 3) << QString("UTC Station\r\n===========\r\nL10 W6ABC W6/CT-001\r\n") + List(10, 3).mid(26)
            << Characters({10});
        QTest::newRow("start-up text to the list") << "Connecting...\n" << List(10, 3) << -1;
        QTest::newRow("list to a message") << List(10, 3) << "FormLoad error 1: unreadable" << -1;
        QTest::newRow("empty to text and back") << "" << List(3, 3) << -1;
        QTest::newRow("to empty") << List(3, 3) << "" << -1;
        QTest::newRow("line feeds and a lone carriage return") << List(10, 3) << "a\nb\rc\r\n\r\nd" << -1;
    }
    void show_editsOnlyWhatChanged() {
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QFETCH(int, charactersEdited);
        Box box;
        box.list.Show(shown);
        QCOMPARE(box.edit.toPlainText(), Bare(shown));
        box.list.Show(next);
        QCOMPARE(box.edit.toPlainText(), Bare(next));
        if (charactersEdited >= 0) {
            const QString before = Bare(shown);
            const TextChange change = FindTextChange(before, Bare(next));
            // The change cuts the old text from removeFrom to its end and puts in the inserted
            // text, so the two lengths add up to the size of the edit.
            QCOMPARE(int(before.size() - change.removeFrom + change.inserted.size()), charactersEdited);
        }
        // Going back to the first text runs each row in the other direction too.
        box.list.Show(shown);
        QCOMPARE(box.edit.toPlainText(), Bare(shown));
    }

    void show_afterTheBoxWasWrittenOtherwise() {
        Box box;
        box.list.Show(List(10, 3));
        // The box no longer holds what Show last put there, so an edit worked out from that
        // earlier text would leave a mixture.
        box.edit.setPlainText(QStringLiteral("written\nelsewhere"));
        box.list.Show(List(12, 3));
        QCOMPARE(box.edit.toPlainText(), Bare(List(12, 3)));
    }

    void show_keepsNoUndoHistory() {
        Box box;
        // Each pass moves the list on by one line, so every Show has something to edit.
        for (int pass = 0; pass < 20; ++pass)
            box.list.Show(List(10 + pass, 8));
        QVERIFY(!box.edit.document()->isUndoAvailable());
    }

    void doubleClick_selectsAWordThatCopies() {
        // A selection made before an update moves with its text; a double-click after it selects
        // the word under the pointer, which copies to the clipboard.
        Box box;
        box.list.Show(List(10, 3));
        QTextCursor selection = box.edit.textCursor();
        // The heading takes 24 characters here and "L10 " four more, so the callsign starts at 28.
        // After the update two lines of 20 characters stand above it, and it starts at 68.
        const int callsign = static_cast<int>(Bare(List(10, 3)).indexOf("W6ABC"));
        selection.setPosition(callsign);
        selection.setPosition(callsign + 5, QTextCursor::KeepAnchor);
        box.edit.setTextCursor(selection);
        box.list.Show(List(12, 3));
        QCOMPARE(box.edit.textCursor().selectedText(), QString("W6ABC"));

        // Blocks count from 0 and the heading takes two, so block 3 is the line of L11.
        QTextCursor summit(box.edit.document()->findBlockByNumber(3));
        summit.movePosition(QTextCursor::EndOfBlock);
        // Two steps back from the end lies inside "001", and the hyphen before it bounds the word,
        // so the double click selects just these digits.
        summit.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 2);
        const QPoint point = box.edit.cursorRect(summit).center();
        QTest::mouseDClick(box.edit.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(box.edit.textCursor().selectedText(), QString("001"));
        box.edit.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("001"));
    }
};

// The clipboard and the shown edit both need the QApplication made here.
QTEST_MAIN(TestSpotListBox)
#include "TestSpotListBox.moc"
