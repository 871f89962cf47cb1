// SPDX-License-Identifier: MIT
// What the game makes of a scale setting's text: the nearest whole factor,
// halves up, from 1 to the most the game draws at; no factor at all for a
// text that is no positive number.
#include <QtTest>

#include "host/qt/whole_scale.h"

using host::qt::kMostScale;
using host::qt::WholeScaleOf;

class WholeScaleTest : public QObject {
    Q_OBJECT
private slots:
    void settlesOnAWholeFactor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");  // 0: not a factor
        QTest::addColumn<bool>("noted"); // said to be out of range
        QTest::newRow("1") << "1" << 1 << false;
        QTest::newRow("2") << "2" << 2 << false;
        QTest::newRow("1.25 down") << "1.25" << 1 << false;
        QTest::newRow("1.5 up") << "1.5" << 2 << false;
        QTest::newRow("2.5 up") << "2.5" << 3 << false;
        QTest::newRow("1.75 up") << "1.75" << 2 << false;
        QTest::newRow("0.5 up to 1") << "0.5" << 1 << false;
        QTest::newRow("spaces") << " 3 " << 3 << false;
        QTest::newRow("the most") << QString::number(kMostScale) << kMostScale << false;
        QTest::newRow("just under half past the most") << QString::number(kMostScale + 0.49) << kMostScale << false;
        QTest::newRow("half past the most") << QString::number(kMostScale + 0.5) << kMostScale << true;
        QTest::newRow("66") << "66" << kMostScale << true;
        QTest::newRow("1e9") << "1e9" << kMostScale << true;
        QTest::newRow("1e300") << "1e300" << kMostScale << true;
        QTest::newRow("0.3") << "0.3" << 1 << true;
        QTest::newRow("0") << "0" << 0 << false;
        QTest::newRow("-1") << "-1" << 0 << false;
        QTest::newRow("-0.5") << "-0.5" << 0 << false;
        QTest::newRow("empty") << "" << 0 << false;
        QTest::newRow("word") << "two" << 0 << false;
        QTest::newRow("comma") << "1,5" << 0 << false;
        QTest::newRow("inf") << "inf" << 0 << false;
        QTest::newRow("nan") << "nan" << 0 << false;
        QTest::newRow("trailing junk") << "2x" << 0 << false;
    }

    void settlesOnAWholeFactor() {
        QFETCH(QString, text);
        QFETCH(int, whole);
        QFETCH(bool, noted);
        std::string note;
        const std::optional<int> got = WholeScaleOf(text.toStdString(), &note);
        QCOMPARE(got.value_or(0), whole);
        QCOMPARE(!note.empty(), noted);
    }
};

QTEST_APPLESS_MAIN(WholeScaleTest)
#include "test_whole_scale.moc"
