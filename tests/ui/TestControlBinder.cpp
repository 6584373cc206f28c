// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "ui/ControlBinder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace tarnlight;

namespace {

// A few widgets named like controls, the two log format groups in one parent so that only the
// binder keeps them apart.
struct Fixture {
    Fixture() {
        auto* layout = new QVBoxLayout(&root);
        station = add<QLineEdit>(layout, "txtFilterStation");
        logging = add<QCheckBox>(layout, "chkEnableLogging1");
        for (int i = 0; i < 4; ++i) {
            format1 << add<QRadioButton>(layout, "optLogFormat1_" + QString::number(i));
            format2 << add<QRadioButton>(layout, "optLogFormat2_" + QString::number(i));
        }
        binder = std::make_unique<ControlBinder>(controls, root);
    }
    template <typename W> W* add(QVBoxLayout* layout, const QString& name) {
        auto* widget = new W;
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    }

    Controls controls;
    QWidget root;
    QLineEdit* station;
    QCheckBox* logging;
    QList<QRadioButton*> format1;
    QList<QRadioButton*> format2;
    std::unique_ptr<ControlBinder> binder;
};

int checkedIndex(const QList<QRadioButton*>& group) {
    for (int i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return i;
    return -1;
}

} // namespace

class TestControlBinder : public QObject {
    Q_OBJECT

private slots:
    void binding_showsTheInitialValues() {
        Fixture f;
        QCOMPARE(f.station->text(), QString());
        QCOMPARE(f.logging->checkState(), Qt::Checked);
        QCOMPARE(checkedIndex(f.format1), 0);
        QCOMPARE(checkedIndex(f.format2), 1);
    }

    void binding_valuesSetByTheLogicShowOnScreen() {
        Fixture f;
        f.controls.txtFilterStation = QStringLiteral("G4*,W1ABC");
        f.controls.chkEnableLogging1 = 2;
        f.controls.optLogFormat1 = 3;
        QCOMPARE(f.station->text(), QStringLiteral("G4*,W1ABC"));
        QCOMPARE(f.logging->checkState(), Qt::PartiallyChecked);
        QCOMPARE(checkedIndex(f.format1), 3);
        QCOMPARE(checkedIndex(f.format2), 1);

        // Greyed only when set so: once cleared, by the logic or by a click, a click just ticks
        // and unticks.
        f.controls.chkEnableLogging1 = 0;
        QVERIFY(!f.logging->isTristate());
        QCOMPARE(f.logging->checkState(), Qt::Unchecked);
        f.controls.chkEnableLogging1 = 2;
        QList<int> clicked;
        for (int i = 0; i < 3; ++i) {
            f.logging->click();
            clicked << f.controls.chkEnableLogging1.value();
        }
        QCOMPARE(clicked, QList<int>({1, 0, 1}));
    }

    void binding_noOptionClearsTheGroup_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("none") << -1;
        QTest::newRow("outside the group") << 9;
    }
    void binding_noOptionClearsTheGroup() {
        QFETCH(int, index);
        Fixture f;
        f.controls.optLogFormat2 = index;
        QCOMPARE(checkedIndex(f.format2), -1);
        // The value stays as the logic set it, and the group can be chosen again.
        QCOMPARE(f.controls.optLogFormat2.value(), index);
        f.format2[2]->click();
        QCOMPARE(f.controls.optLogFormat2.value(), 2);
        QCOMPARE(checkedIndex(f.format2), 2);
    }

    void binding_editsOnScreenReachTheModelOnce() {
        Fixture f;
        QSignalSpy changes(&f.controls, &Controls::changed);

        QTest::keyClicks(f.station, QStringLiteral("K1"));
        QCOMPARE(f.controls.txtFilterStation.value(), QStringLiteral("K1"));
        QCOMPARE(changes.count(), 2); // one per key, nothing echoed back

        // A click unticks and ticks: 0 and 1, never the greyed 2.
        changes.clear();
        f.logging->click();
        QCOMPARE(f.controls.chkEnableLogging1.value(), 0);
        QCOMPARE(changes.count(), 1);
        f.logging->click();
        QCOMPARE(f.controls.chkEnableLogging1.value(), 1);
        QCOMPARE(f.logging->checkState(), Qt::Checked);
        QCOMPARE(changes.count(), 2);

        // Choosing another option unchecks the old one as well; the model hears the new index only.
        changes.clear();
        f.format1[2]->click();
        QCOMPARE(f.controls.optLogFormat1.value(), 2);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("optLogFormat1"));
        QCOMPARE(checkedIndex(f.format2), 1);
    }
};

QTEST_MAIN(TestControlBinder)
#include "TestControlBinder.moc"
