// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LineGlyphs.h"
#include "ui/SpotLineColours.h"
#include "ui/SpotListView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace tarnlight;

namespace {

QString Line(int n) {
    return QStringLiteral("L%1 W6ABC W6/CT-001").arg(n);
}

// Lines n = first down to first - count + 1 after a two-line heading, joined by CR LF as the spot
// list is.
QString List(int first, int count) {
    QStringList lines{QStringLiteral("UTC Station"), QStringLiteral("===========")};
    for (int n = first; n > first - count; --n)
        lines.append(Line(n));
    return lines.join(QStringLiteral("\r\n"));
}

QString Bare(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QFont ListFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

struct View {
    SpotListView list;
    explicit View(QSize size = QSize(600, 300)) {
        list.setFont(ListFont());
        list.resize(size);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }
    // Just inside the left edge of the character at the first place of `text` in the list: a
    // click there goes in front of the character.
    QPoint at(const QString& text, int offset = 0) const {
        const QRectF character = list.characterRect(list.text().indexOf(text) + offset);
        return QPointF(character.left() + 1, character.center().y()).toPoint();
    }
    QWidget* viewport() const { return list.viewport(); }
};

// How many pixels of a picture in the rectangle have the colour.
int PixelsOf(const QImage& picture, const QRect& rectangle, QColor colour) {
    int count = 0;
    for (int y = rectangle.top(); y <= rectangle.bottom(); ++y)
        for (int x = rectangle.left(); x <= rectangle.right(); ++x)
            count += picture.pixelColor(x, y) == colour;
    return count;
}

// A theme of the desktop as the list sees it: its background and its text.
QPalette Theme(QColor base, QColor text) {
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
    }
    return palette;
}

const SpotLineRole AllRoles[] = {SpotLineRole::Plain,    SpotLineRole::New, SpotLineRole::AlertMatched,
                                 SpotLineRole::SelfSpot, SpotLineRole::QRT, SpotLineRole::Faded};

} // namespace

Q_DECLARE_METATYPE(QPalette)

class TestSpotListView : public QObject {
    Q_OBJECT

private slots:
    void setText_keepsWhatStays_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("linesChanged");
        // -1: the change replaces everything after the common beginning.
        QTest::newRow("new lines at the top, as many cut at the bottom") << List(10, 8) << List(12, 8) << 4;
        QTest::newRow("lines cut at the bottom") << List(10, 8) << List(10, 5) << 3;
        QTest::newRow("lines added at the bottom") << List(10, 5) << List(10, 8) << 3;
        QTest::newRow("unchanged") << List(10, 8) << List(10, 8) << 0;
        QTest::newRow("the heading alone") << List(10, 0) << List(10, 3) << 3;
        QTest::newRow("a new line like the first old one")
            << List(10, 3) << QString("UTC Station\r\n===========\r\nL10 W6ABC W6/CT-001\r\n") + List(10, 3).mid(26)
            << 1;
        QTest::newRow("start-up text to the list") << "Connecting...\n" << List(10, 3) << -1;
        QTest::newRow("list to a message") << List(10, 3) << "FormLoad error 1: unreadable" << -1;
        QTest::newRow("empty to text and back") << "" << List(3, 3) << -1;
        QTest::newRow("to empty") << List(3, 3) << "" << -1;
        QTest::newRow("line feeds and a lone carriage return") << List(10, 3) << "a\nb\rc\r\n\r\nd\r" << -1;
    }
    void setText_keepsWhatStays() {
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QFETCH(int, linesChanged);
        View view;
        view.list.setText(shown);
        QCOMPARE(view.list.text(), Bare(shown));
        view.list.setText(next);
        QCOMPARE(view.list.text(), Bare(next));
        QCOMPARE(view.list.lineCount(), Bare(next).count(u'\n') + 1);
        QCOMPARE(view.list.textSize(), Bare(next).size());
        const QStringList before = Bare(shown).split(u'\n');
        const LinesChange change = FindLinesChange(before, Bare(next).split(u'\n'));
        if (linesChanged >= 0)
            QCOMPARE(int(change.inserted + before.size() - change.kept - change.continued), linesChanged);
        else
            QCOMPARE(change.continued, 0);
        view.list.setText(shown);
        QCOMPARE(view.list.text(), Bare(shown));
    }

    // New lines come in at the top: a selection stays on its text, a view at the top stays there
    // to show them, a view further down stays on the lines it shows, and one on lines that were
    // cut ends at the bottom.
    void setText_selectionAndViewStayWithTheirLines() {
        View view(QSize(600, 120));
        view.list.setText(List(100, 60));
        const qsizetype callsign = view.list.text().indexOf(QStringLiteral("L98 ")) + 4;
        view.list.select(callsign, callsign + 5);
        view.list.setText(List(103, 60));
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6ABC"));
        QCOMPARE(view.list.text().mid(view.list.selectionStart() - 4, 4), QStringLiteral("L98 "));
        QCOMPARE(view.list.firstVisibleLine(), 0);

        QScrollBar* scroll = view.list.verticalScrollBar();
        scroll->setValue(10);
        const QString shownFirst = view.list.text().section(u'\n', 10, 10);
        view.list.setText(List(105, 60));
        QCOMPARE(view.list.firstVisibleLine(), 12);
        QCOMPARE(view.list.text().section(u'\n', 12, 12), shownFirst);

        scroll->setValue(scroll->maximum());
        const qsizetype cut = view.list.text().indexOf(QStringLiteral("L50 "));
        view.list.select(cut, cut + 3);
        view.list.setText(List(115, 60));
        QCOMPARE(scroll->value(), scroll->maximum());
        QVERIFY(view.list.selectedText().isEmpty());
    }

    // A splice shows what the lines after it would show set whole: the same text, positions and
    // longest line, the roles where they were given, the text a screen reader reads.
    void spliceLines_showsWhatTheLinesSetWholeWould_data() {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{QStringLiteral("N1 K1ABC W6/CT-002"), QStringLiteral("N2 K2ABC W6/CT-003 a longer line")};
        QTest::newRow("new lines under the heading") << 2 << 0 << two;
        QTest::newRow("lines cut at the bottom") << 7 << 5 << QStringList();
        QTest::newRow("a line replaced") << 4 << 1 << two.mid(0, 1);
        QTest::newRow("the last line replaced") << 11 << 1 << two.mid(1);
        QTest::newRow("lines added at the end") << 12 << 0 << two;
        QTest::newRow("the first lines replaced") << 0 << 3 << two;
        QTest::newRow("everything removed") << 0 << 12 << QStringList();
        QTest::newRow("the longest line goes") << 1 << 11 << QStringList{QStringLiteral("short")};
        QTest::newRow("beyond the end") << 40 << 3 << two;
    }
    void spliceLines_showsWhatTheLinesSetWholeWould() {
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QStringList, lines);
        View whole;
        View spliced;
        QStringList expected = Bare(List(10, 10)).split(u'\n');
        expected[5].append(QStringLiteral(" the longest line of the list"));
        whole.list.setLines(expected);
        spliced.list.setLines(expected);
        const int from = std::min<int>(at, int(expected.size()));
        expected.remove(from, std::min<int>(removed, int(expected.size()) - from));
        for (int i = 0; i < lines.size(); ++i)
            expected.insert(from + i, lines.at(i));
        whole.list.setLines(expected);
        spliced.list.spliceLines(at, removed, lines, QList<SpotLineRole>(lines.size(), SpotLineRole::New));

        QCOMPARE(spliced.list.text(), whole.list.text());
        QCOMPARE(spliced.list.lineCount(), whole.list.lineCount());
        QCOMPARE(spliced.list.textSize(), whole.list.textSize());
        QCOMPARE(spliced.list.horizontalScrollBar()->maximum(), whole.list.horizontalScrollBar()->maximum());
        for (qsizetype position = 0; position <= whole.list.textSize(); position += 7)
            QCOMPARE(spliced.list.characterRect(position), whole.list.characterRect(position));
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(spliced.list.roleOf(from + i), SpotLineRole::New);
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&spliced.list)->textInterface();
        QCOMPARE(read->text(0, read->characterCount()), whole.list.text());
    }

    // A splice keeps a selection and the lines in view with their text as a whole new list does:
    // new lines at the top leave a view at the top there, a view further down stays on its
    // lines, a line given again as itself only takes its role, and a selection on lines cut at
    // the bottom ends at the bottom with the view.
    void spliceLines_selectionAndViewStayWithTheirLines() {
        View view(QSize(600, 120));
        view.list.setText(List(100, 60));
        const qsizetype callsign = view.list.text().indexOf(QStringLiteral("L98 ")) + 4;
        view.list.select(callsign, callsign + 5);
        view.list.spliceLines(2, 0, {Line(103), Line(102), Line(101)}, {});
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6ABC"));
        QCOMPARE(view.list.text().mid(view.list.selectionStart() - 4, 4), QStringLiteral("L98 "));
        QCOMPARE(view.list.firstVisibleLine(), 0);
        QCOMPARE(view.list.text(), Bare(List(103, 63)));

        QScrollBar* scroll = view.list.verticalScrollBar();
        scroll->setValue(10);
        const QString shownFirst = view.list.lineText(10);
        view.list.spliceLines(2, 0, {Line(105), Line(104)}, {});
        QCOMPARE(view.list.firstVisibleLine(), 12);
        QCOMPARE(view.list.lineText(12), shownFirst);
        view.list.spliceLines(12, 1, {shownFirst}, {SpotLineRole::Faded});
        QCOMPARE(view.list.roleOf(12), SpotLineRole::Faded);
        QCOMPARE(view.list.firstVisibleLine(), 12);
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6ABC"));

        scroll->setValue(scroll->maximum());
        const qsizetype cut = view.list.text().indexOf(QStringLiteral("L50 "));
        view.list.select(cut, cut + 3);
        view.list.spliceLines(view.list.lineCount() - 10, 10, {}, {});
        QCOMPARE(scroll->value(), scroll->maximum());
        QVERIFY(view.list.selectedText().isEmpty());
    }

    // A line drawn wider than its characters make it widens the scrolled range once it is seen;
    // a new text of the list keeps that range, so a view scrolled to the right end stays there,
    // and a text of short lines takes it away.
    void setText_keepsTheScrollToTheRight_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("wide characters") << QString(60, QChar(0x6771));
        QTest::newRow("tabs") << QStringLiteral("K1ABC\t\t\t\t\t\t\t\t\t\t\t\t\tW6/CT-001");
    }
    void setText_keepsTheScrollToTheRight() {
        QFETCH(QString, line);
        View view(QSize(300, 120));
        view.list.setText(line);
        QScrollBar* scroll = view.list.horizontalScrollBar();
        // As wide as this machine's fonts draw the line: where a font covers the characters, wider
        // than the characters at the box's character width make it; where none does, each is drawn
        // as a box of about that width.
        QTextLayout layout(line, view.list.font());
        layout.beginLayout();
        const qreal drawn = layout.createLine().naturalTextWidth();
        layout.endLayout();
        QTRY_VERIFY(scroll->maximum() >= std::ceil(drawn) - view.viewport()->width() - 1);
        scroll->setValue(scroll->maximum());
        const int rightEnd = scroll->value();
        view.list.setText(QStringLiteral("K1ABC W6/CT-001\r\n") + line);
        QCOMPARE(scroll->value(), rightEnd);
        QApplication::processEvents();
        QCOMPARE(scroll->value(), rightEnd);
        view.list.setText(QStringLiteral("K1ABC"));
        QTRY_COMPARE(scroll->maximum(), 0);
    }

    // Enter on a selection asks for what a double-click opens; with nothing selected it asks for nothing.
    void enter_activatesTheSelection_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }
    void enter_activatesTheSelection() {
        QFETCH(int, key);
        View view;
        view.list.setText(List(10, 3));
        QSignalSpy activated(&view.list, &SpotListView::selectionActivated);
        view.list.setFocus();
        QTest::keyClick(&view.list, Qt::Key(key));
        QCOMPARE(activated.count(), 0);
        const qsizetype summit = view.list.text().indexOf(QStringLiteral("W6/CT-001"));
        view.list.select(summit, summit + 9);
        QTest::keyClick(&view.list, Qt::Key(key));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6/CT-001"));
    }

    void mouseAndKeys_selectAndCopy() {
        View view;
        view.list.setText(List(10, 3));
        QWidget* viewport = view.viewport();
        QSignalSpy doubleClicked(&view.list, &SpotListView::wordDoubleClicked);

        QTest::mousePress(viewport, Qt::LeftButton, {}, view.at("W6ABC"));
        QTest::mouseMove(viewport, view.at("W6/CT", 1));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, view.at("W6/CT", 1));
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6ABC W"));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, view.at("L9 W6ABC"));
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6ABC W6/CT-001\n"));

        // A double-click takes the whole summit reference, a third click the line.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, view.at("CT-001", 2));
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6/CT-001"));
        QCOMPARE(doubleClicked.count(), 1);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, view.at("CT-001", 2));
        QCOMPARE(view.list.selectedText(), Line(10));
        QTest::keyClick(&view.list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), Line(10));

        QTest::mouseDClick(viewport, Qt::LeftButton, {}, view.at(" W6ABC"));
        QCOMPARE(view.list.selectedText(), QStringLiteral(" "));

        QTest::keyClick(&view.list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.list.selectedText(), view.list.text());
    }

    // A screen reader reads the text, follows and sets the selection and finds the characters.
    void accessibility_readsTheTextAndSelection() {
        View view;
        view.list.setText(List(10, 3));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view.list);
        QVERIFY(list && list->state().readOnly && list->state().multiLine);
        QAccessibleTextInterface* text = list->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), view.list.text().size());
        QCOMPARE(text->text(0, 3), QStringLiteral("UTC"));
        const int summit = static_cast<int>(view.list.text().indexOf(QStringLiteral("W6/CT")));
        text->setSelection(0, summit, summit + 9);
        QCOMPARE(view.list.selectedText(), QStringLiteral("W6/CT-001"));
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(QList<int>({start, end}), QList<int>({summit, summit + 9}));
        const QRect character = text->characterRect(summit + 3);
        QCOMPARE(text->offsetAtPoint(QPoint(character.left() + 1, character.center().y())), summit + 3);
    }

    // A drag beyond the box's edge scrolls it while the button is held; a drag whose release the
    // box never gets (a window that opened meanwhile took it) ends all the same, and the box does
    // not go on scrolling and selecting by itself.
    void drag_beyondTheEdgeScrollsUntilTheButtonIsUp() {
        View view(QSize(600, 120));
        view.list.setText(List(100, 60));
        QScrollBar* scroll = view.list.verticalScrollBar();
        QWidget* viewport = view.viewport();
        const QPoint below(20, viewport->height() + 40);
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(viewport, below);
        QCursor::setPos(viewport->mapToGlobal(below));
        QTRY_VERIFY(scroll->value() > 2);

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(5, 5));
        const int value = scroll->value();
        const QString selected = view.list.selectedText();
        QTest::qWait(300);
        QCOMPARE(scroll->value(), value);
        QCOMPARE(view.list.selectedText(), selected);
    }

    void keysAndWheel_scrollAndZoom() {
        View view(QSize(600, 120));
        view.list.setText(List(100, 60));
        QScrollBar* scroll = view.list.verticalScrollBar();
        QTest::keyClick(&view.list, Qt::Key_Down);
        QCOMPARE(scroll->value(), 1);
        QTest::keyClick(&view.list, Qt::Key_PageDown);
        QCOMPARE(scroll->value(), 1 + scroll->pageStep());
        QTest::keyClick(&view.list, Qt::Key_End);
        QCOMPARE(scroll->value(), scroll->maximum());
        QCOMPARE(view.list.firstVisibleLine(), view.list.lineCount() - scroll->pageStep());
        QTest::keyClick(&view.list, Qt::Key_Home);
        QCOMPARE(scroll->value(), 0);

        // The wheel scrolls; with Ctrl it zooms.
        const auto wheel = [&](int steps, Qt::KeyboardModifiers modifiers) {
            const QPointF middle = QRectF(view.viewport()->rect()).center();
            QWheelEvent event(middle, view.viewport()->mapToGlobal(middle), QPoint(),
                              QPoint(0, steps * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &event);
        };
        wheel(-1, Qt::NoModifier);
        QCOMPARE(scroll->value(), QApplication::wheelScrollLines());
        const qreal size = view.list.font().pointSizeF();
        wheel(2, Qt::ControlModifier);
        QCOMPARE(view.list.font().pointSizeF(), size + 2);
        QCOMPARE(scroll->value(), QApplication::wheelScrollLines());
    }

    // A plain line is placed without shaping: its columns must fall where full text layout puts
    // them, or selections and clicks would miss the characters drawn.
    void lineGlyphs_placeColumnsAsTextLayoutDoes_data() {
        QTest::addColumn<QString>("line");
        // Where a stretch runs right to left, the characters are not in column order on the screen.
        QTest::addColumn<bool>("leftToRight");
        QTest::newRow("spot line") << QStringLiteral(
                                          "  12:34    K1ABC/P   W6/CT-001  Mount Gleason   14.062  CW  [G4XYZ]")
                                   << true;
        QTest::newRow("Latin-1 and Latin Extended") << QStringLiteral("Zürich ÖÄ ñ łódź Ŝ") << true;
        QTest::newRow("combining accent") << QStringLiteral("Cafe\u0301 K1ABC") << true;
        QTest::newRow("right to left") << QStringLiteral("K1ABC \u05E9\u05DC\u05D5\u05DD 14.062") << false;
        QTest::newRow("wide characters") << QStringLiteral("JA1ABC 東京 14.062") << true;
        QTest::newRow("tab and soft hyphen") << QStringLiteral("a\tb c\u00ADd") << true;
        QTest::newRow("empty") << QString() << true;
    }
    void lineGlyphs_placeColumnsAsTextLayoutDoes() {
        QFETCH(QString, line);
        QFETCH(bool, leftToRight);
        const QFont font = ListFont();
        const LineGlyphs glyphs(line, font, QRawFont::fromFont(font));
        QTextLayout layout(line, font);
        layout.beginLayout();
        const QTextLine laidOut = layout.createLine();
        layout.endLayout();
        QCOMPARE(glyphs.length(), line.size());
        for (int column = 0; column <= line.size(); ++column) {
            QVERIFY2(qAbs(glyphs.columnX(column) - laidOut.cursorToX(column)) < 0.5,
                     qPrintable(QString::number(column)));
            const qreal middle = (glyphs.columnX(column) + glyphs.columnX(column + 1)) / 2;
            if (leftToRight && column < line.size() && glyphs.columnX(column + 1) - glyphs.columnX(column) > 1 &&
                !line.at(column).isMark())
                QCOMPARE(glyphs.characterAt(middle), column);
        }
        QVERIFY(qAbs(glyphs.width() - laidOut.naturalTextWidth()) < 0.5);
    }

    // The selection is drawn on the characters selected, wherever the line places them: where a
    // stretch runs right to left, the characters selected are not those between the columns'
    // left and right ends.
    void paint_highlightsTheSelectedCharacters_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const QString hebrew = QStringLiteral("K1ABC \u05E9\u05DC\u05D5\u05DD 14.062");
        QTest::newRow("plain") << QStringLiteral("K1ABC W6/CT-001") << 2 << 8;
        QTest::newRow("wide characters") << QStringLiteral("JA1ABC \u6771\u4EAC \u03A9mega") << 7 << 9;
        QTest::newRow("inside a right-to-left word") << hebrew << 7 << 9;
        QTest::newRow("into a right-to-left word") << hebrew << 0 << 8;
        QTest::newRow("out of a right-to-left word") << hebrew << 8 << 13;
    }
    void paint_highlightsTheSelectedCharacters() {
        QFETCH(QString, line);
        QFETCH(int, from);
        QFETCH(int, to);
        View view(QSize(400, 100));
        view.list.setText(line);
        view.list.select(from, to);
        const QImage picture = view.viewport()->grab().toImage();
        const QColor highlight = view.list.palette().color(QPalette::Highlight);
        // Where each character is drawn: where full layout puts its glyphs.
        QTextLayout layout(line, view.list.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const qreal left = view.list.characterRect(0).left();
        // The columns drawn wrongly: selected without highlight, or highlighted unselected.
        QList<int> wrong;
        for (int column = 0; column < line.size(); ++column) {
            qreal glyphsLeft = 1e9;
            qreal glyphsRight = -1e9;
            for (const QGlyphRun& run : layout.glyphRuns(column, 1)) {
                const QList<QPointF> positions = run.positions();
                const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                for (qsizetype glyph = 0; glyph < positions.size(); ++glyph) {
                    glyphsLeft = std::min(glyphsLeft, positions.at(glyph).x());
                    glyphsRight = std::max(glyphsRight, positions.at(glyph).x() + advances.at(glyph).x());
                }
            }
            const QRectF row = view.list.characterRect(column);
            // The inside of the character's cell, clear of the rounding at its edges.
            const QRect cell = QRectF(QPointF(left + glyphsLeft, row.top()), QPointF(left + glyphsRight, row.bottom()))
                                   .toAlignedRect()
                                   .adjusted(1, 1, -1, -1);
            const int highlighted = PixelsOf(picture, cell, highlight);
            const bool selected = column >= from && column < to;
            if (!line.at(column).isSpace() && (selected ? highlighted == 0 : highlighted > 0))
                wrong.append(column);
        }
        QCOMPARE(wrong, QList<int>());
    }

    // As in a text box, a selection shows in the active colours while the box has the focus, in
    // the inactive ones while another control has it, and in the disabled ones in a disabled box.
    void paint_selectionColoursFollowTheFocus_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("group");
        QTest::newRow("focused") << true << true << int(QPalette::Active);
        QTest::newRow("focus on another control") << false << true << int(QPalette::Inactive);
        QTest::newRow("disabled") << false << false << int(QPalette::Disabled);
    }
    void paint_selectionColoursFollowTheFocus() {
        QFETCH(bool, focused);
        QFETCH(bool, enabled);
        QFETCH(int, group);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new SpotListView;
        auto* other = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(other);
        QPalette colours = list->palette();
        colours.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 200));
        colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 200, 0));
        colours.setColor(QPalette::Disabled, QPalette::Highlight, QColor(200, 0, 0));
        list->setPalette(colours);
        list->setText(QStringLiteral("W6/CT-001 K1ABC"));
        list->select(0, 9);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        (focused ? static_cast<QWidget*>(list) : other)->setFocus();
        list->setEnabled(enabled);
        QTRY_COMPARE(list->hasFocus(), focused);
        const QImage picture = list->viewport()->grab().toImage();
        const QRect summit = list->characterRect(0).toAlignedRect().united(list->characterRect(8).toAlignedRect());
        const QColor shown = colours.color(QPalette::ColorGroup(group), QPalette::Highlight);
        QVERIFY(PixelsOf(picture, summit, shown) > summit.width() * summit.height() / 3);
    }

    // Scrolled by the scroll bar or by keys, the box shows the lines from the first in view down,
    // and of the line above it nothing in the room above that line.
    void paint_scrolledShowsNothingOfTheLineAbove() {
        View view(QSize(400, 120));
        view.list.setText(List(100, 60));
        view.list.select(0, view.list.text().size());
        view.list.verticalScrollBar()->setValue(3);
        QTest::keyClick(&view.list, Qt::Key_Down);
        QApplication::processEvents();
        qsizetype firstShown = 0;
        for (int line = 0; line < view.list.firstVisibleLine(); ++line)
            firstShown = view.list.text().indexOf(u'\n', firstShown) + 1;
        const QRect above(0, 0, view.viewport()->width(), static_cast<int>(view.list.characterRect(firstShown).top()));
        QVERIFY(!above.isEmpty());
        // What the window shows, not a paint made for the picture.
        const QImage shown = view.list.screen()->grabWindow(view.list.winId()).toImage();
        const QRect inWindow = above.translated(view.viewport()->mapTo(&view.list, QPoint()));
        QCOMPARE(PixelsOf(shown, inWindow, view.list.palette().color(QPalette::Base)), above.width() * above.height());
        QCOMPARE(PixelsOf(view.viewport()->grab().toImage(), above, view.list.palette().color(QPalette::Base)),
                 above.width() * above.height());
    }

    void themes_data() {
        QTest::addColumn<QPalette>("theme");
        QTest::newRow("light") << Theme(Qt::white, Qt::black);
        QTest::newRow("dark") << Theme(QColor(0x1e, 0x1e, 0x1e), QColor(0xdc, 0xdc, 0xdc));
        QTest::newRow("text as the background") << Theme(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80));
        QTest::newRow("pale text on white") << Theme(Qt::white, QColor(0xee, 0xee, 0xee));
    }

    // Every role's colour reads against the background at 4.5 to 1 or better, whatever the
    // theme; in the themes people use, each role also has a colour of its own.
    void roleColours_readableInEveryTheme_data() { themes_data(); }
    void roleColours_readableInEveryTheme() {
        QFETCH(QPalette, theme);
        const QColor base = theme.color(QPalette::Base);
        QSet<QRgb> seen;
        for (SpotLineRole role : AllRoles) {
            const QColor colour = SpotLineColour(role, theme);
            QVERIFY2(ContrastRatio(colour, base) >= MinimumLineContrast,
                     qPrintable(QStringLiteral("role %1: %2 on %3").arg(int(role)).arg(colour.name(), base.name())));
            seen.insert(colour.rgb());
        }
        if (QTest::currentDataTag() == QByteArray("light") || QTest::currentDataTag() == QByteArray("dark"))
            QCOMPARE(seen.size(), int(std::size(AllRoles)));
    }

    void contrastRatio_knownPairs() {
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(ContrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
        // The grey that just reaches 4.5 to 1 on white.
        QVERIFY(qAbs(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.01);
        QVERIFY(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
        QVERIFY(ContrastRatio(WithContrast(QColor(0x77, 0x77, 0x77), Qt::white, 4.5), Qt::white) >= 4.5);
    }

    // A picture of the list in a theme: each line's characters in its role's colour, its marker in
    // front in the same colour, nothing in front of a plain line; the text and a copy of it hold
    // no marker.
    void paint_linesInTheirRoleColoursWithMarkers_data() { themes_data(); }
    void paint_linesInTheirRoleColoursWithMarkers() {
        QFETCH(QPalette, theme);
        View view(QSize(900, 300));
        view.list.setPalette(theme);
        // Large enough for the strokes of a marker to cover whole pixels.
        QFont large = ListFont();
        large.setPixelSize(24);
        view.list.setFont(large);
        QStringList lines;
        for (SpotLineRole role : AllRoles)
            lines.append(QStringLiteral("W6/CT-001 K1ABC %1 ==========").arg(int(role)));
        view.list.setLines(lines);
        view.list.setRoles(QList<SpotLineRole>(std::begin(AllRoles), std::end(AllRoles)));
        const QImage picture = view.viewport()->grab().toImage();
        const QColor base = theme.color(QPalette::Base);
        qsizetype start = 0;
        for (int line = 0; line < lines.size(); ++line) {
            const SpotLineRole role = AllRoles[line];
            const QColor colour = SpotLineColour(role, theme);
            const QRectF first = view.list.characterRect(start);
            const QRect text = first.toAlignedRect().united(view.list.characterRect(start + 27).toAlignedRect());
            QVERIFY2(PixelsOf(picture, text, colour) > 20, qPrintable(QString::number(line)));
            // The marker stands two characters' width in front of the text.
            const QRect marker = first.translated(-std::ceil(2 * first.width()), 0).toAlignedRect();
            const int markerPixels = PixelsOf(picture, marker, colour);
            if (role == SpotLineRole::Plain)
                QCOMPARE(PixelsOf(picture, marker, base), marker.width() * marker.height());
            else
                QVERIFY2(markerPixels > 2, qPrintable(QString::number(line)));
            start += lines.at(line).size() + 1;
        }

        view.list.selectAll();
        QCOMPARE(view.list.selectedText(), lines.join(u'\n'));
        // New lines drop the roles: a message written in their place is plain.
        view.list.setText(QStringLiteral("Connecting..."));
        QCOMPARE(view.list.roleOf(0), SpotLineRole::Plain);
    }

    // What is drawn: text on the lines in view, the selection in its colours, a line the fast
    // placing cannot take drawn all the same.
    void paint_drawsTextAndSelection() {
        View view(QSize(400, 100));
        view.list.setText(QStringLiteral("W6/CT-001 K1ABC\nJA1ABC 東京 Ωmega\n"));
        const QPalette colours = view.list.palette();
        const QRect firstLine =
            view.list.characterRect(0).toAlignedRect().united(view.list.characterRect(14).toAlignedRect());
        const QRect secondLine =
            view.list.characterRect(16).toAlignedRect().united(view.list.characterRect(30).toAlignedRect());
        QImage picture = view.viewport()->grab().toImage();
        QVERIFY(PixelsOf(picture, firstLine, colours.color(QPalette::Text)) > 20);
        QVERIFY(PixelsOf(picture, secondLine, colours.color(QPalette::Text)) > 20);
        QCOMPARE(PixelsOf(picture, firstLine, colours.color(QPalette::Highlight)), 0);

        view.list.select(0, 9);
        picture = view.viewport()->grab().toImage();
        const QRect summit =
            view.list.characterRect(0).toAlignedRect().united(view.list.characterRect(8).toAlignedRect());
        QVERIFY(PixelsOf(picture, summit, colours.color(QPalette::Highlight)) > summit.width() * summit.height() / 3);
        QVERIFY(PixelsOf(picture, summit, colours.color(QPalette::HighlightedText)) > 10);
        QCOMPARE(PixelsOf(picture, view.list.characterRect(11).toAlignedRect(), colours.color(QPalette::Highlight)), 0);
    }
};

QTEST_MAIN(TestSpotListView)
#include "TestSpotListView.moc"
