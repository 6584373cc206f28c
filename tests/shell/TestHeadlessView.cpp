// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HeadlessView.h"
#include "shell/StatusLog.h"

#include <QBuffer>
#include <QTest>

using namespace tarnlight;

namespace {

// Checks what HeadlessView tells on its status log when it is driven through the calls a window
// would get. Screen chains the three parts: the view writes to a StatusLog, which writes to a
// buffer in memory, and lines() reads that buffer back as text. Each test builds its own Screen,
// so what an earlier test showed cannot suppress or add a line here.
struct Screen {
    // The buffer is opened only after log and view are built, so nothing either wrote while being
    // constructed would reach it.
    explicit Screen(bool journal = false) : log(out, journal), view(log) { out.open(QIODevice::WriteOnly); }
    // The text after the last line break is empty and is skipped; a blank status line would be
    // skipped too and go unnoticed.
    QStringList lines() const { return QString::fromUtf8(out.data()).split(u'\n', Qt::SkipEmptyParts); }

    // The order of these members matters: they are built from top to bottom, log takes out and
    // view takes log, and they are destroyed in reverse.
    QBuffer out;
    StatusLog log;
    HeadlessView view;
};

} // namespace

class TestHeadlessView : public QObject {
    Q_OBJECT

private slots:
    // A connection warning is told when it appears and when it goes, once each; the check
    // indicator and the other controls, shown at every pass, are not told at all.
    void warnings_areToldWhenTheyComeAndGo() {
        Screen s;
        // No line may come of this: a warning that was never shown has no connection to report as
        // back.
        s.view.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), false); // hidden from the start
        s.view.SetControlVisible(QStringLiteral("lblCheckingForSpots"), true);
        s.view.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), true);
        s.view.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), true);
        s.view.SetControlVisible(QStringLiteral("lblNoSotawatchConnection"), true);
        s.view.SetControlVisible(QStringLiteral("lblNoConnectionToSOTAAPI"), true);
        s.view.SetControlVisible(QStringLiteral("picDownload"), false);
        s.view.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), false);
        // The countdown text goes to the spot list, which this view does not tell, so it is
        // missing from the lines below.
        s.view.SetSpotListText(QStringLiteral("Internet connections will be initialized in 5 seconds..."));
        QCOMPARE(s.lines(),
                 QStringList({QStringLiteral("No Connection to Reverse Beacon Network"),
                              QStringLiteral("No Connection to Sotawatch"), QStringLiteral("No Connection to SOTA API"),
                              QStringLiteral("The connection to Reverse Beacon Network is back")}));
    }

    void title_isToldWhenItChanges() {
        Screen s;
        const QString gateway = QStringLiteral("Tarnlight v2.03 --- by Q0QQ --- Gateway Mode Enabled");
        s.view.SetWindowTitle(gateway);
        s.view.SetWindowTitle(gateway);
        // Three calls give two lines: the repeated title is dropped, the one without the gateway
        // suffix is a change.
        s.view.SetWindowTitle(QStringLiteral("Tarnlight v2.03 --- by Q0QQ"));
        QCOMPARE(s.lines().size(), 2);
        QCOMPARE(s.lines().first(), gateway);
    }

    // Under the journal each line carries the priority of the message box's icon; a message is
    // one line whatever it holds; a question is answered the safe way.
    void messages_areOneLineWithTheirPriority_data() {
        // The enums travel through the table as ints and are cast back in the test.
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("answer");
        using I = MonitorView::Icon;
        using B = MonitorView::Buttons;
        // The two blanks between "one" and "two" stand for the carriage return and the line feed,
        // each replaced by one blank.
        QTest::newRow("information") << int(I::Information) << int(B::Ok) << QStringLiteral("<6>Title: one  two")
                                     << int(MonitorView::Button::Ok);
        QTest::newRow("exclamation") << int(I::Exclamation) << int(B::Ok) << QStringLiteral("<4>Title: one  two")
                                     << int(MonitorView::Button::Ok);
        QTest::newRow("critical") << int(I::Critical) << int(B::Ok) << QStringLiteral("<3>Title: one  two")
                                  << int(MonitorView::Button::Ok);
        // Nobody is there to answer, so OkCancel gives Cancel.
        QTest::newRow("question") << int(I::Question) << int(B::OkCancel) << QStringLiteral("<5>Title: one  two")
                                  << int(MonitorView::Button::Cancel);
    }
    void messages_areOneLineWithTheirPriority() {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(QString, line);
        QFETCH(int, answer);
        // Journal mode is on here, which puts the number in angle brackets before each line; the
        // other tests leave it off.
        Screen s(true);
        const MonitorView::Button pressed = s.view.ShowMessage(QStringLiteral("Title"), QStringLiteral("one\r\ntwo"),
                                                               MonitorView::Icon(icon), MonitorView::Buttons(buttons));
        QCOMPARE(int(pressed), answer);
        QCOMPARE(s.lines(), QStringList{line});
        QCOMPARE(int(s.view.LastMessageIcon()), icon);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessView)
#include "TestHeadlessView.moc"
