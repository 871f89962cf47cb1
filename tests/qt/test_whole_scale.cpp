// SPDX-License-Identifier: MIT
// What the game makes of a scale setting's text: the nearest whole factor,
// halves up, from 1 to the most its window fits on a screen at; no factor
// at all for a text that is no positive number. What Qt then finds in the
// settings it reads. And how that most follows from a window's size.
#include <QtTest>

#include "host/qt/startup/whole_scale.h"

using host::qt::WholeScaleOf;

// The field's window, 312 x 475 inside a 318 x 500 frame, fits a
// 3840 x 2160 screen four times over and not five.
constexpr host::WindowSize kField{312, 475, 318, 500};
// Checks three steps that build on one another: the largest factor a window allows, a setting's
// text turned into a whole factor within that limit, and the environment variables rewritten with
// such factors. The limit for the field's window is worked out once here, for the later tables and
// calls to use. The last test works on the process's real environment, so each row sets up both
// scale variables and the rounding policy before the call and reads all three back after it.
const int kMostScale = host::qt::MostScaleFor(kField);

namespace {
// A variable's value, or "(unset)".
QString Setting(const char* name) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QStringLiteral("(unset)");
}
// The opposite of Setting: the marker removes the variable, so a row can tell unset from set to
// nothing.
void Put(const char* name, const QString& value) {
    if (value == QLatin1String("(unset)"))
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}
}  // namespace

class WholeScaleTest : public QObject {
    Q_OBJECT
private slots:
    // The factor multiplies the inner size, and the frame, outer less inner, is added once. For
    // the field at 4 that is 4 x 312 + 6 = 1254 by 4 x 475 + 25 = 1925, within 3840 x 2160; at 5
    // the height is 2400.
    void mostScaleFollowsFromTheWindow_data() {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<int>("innerHeight");
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<int>("most");
        QTest::newRow("the field: 4 x 475 + 25 fits 2160, 5 x 475 does not") << 312 << 475 << 318 << 500 << 4;
        QTest::newRow("exactly the screen at 2") << 1920 << 1080 << 1920 << 1080 << 2;
        QTest::newRow("one pixel more than half the screen") << 1921 << 1080 << 1921 << 1080 << 1;
        // The frame adds 61: at 2 the height is 1461, at 3 it is 2161, one pixel too many.
        QTest::newRow("the frame counts once") << 1000 << 700 << 1000 << 761 << 2;
        // 3 x 1300 = 3900 is over 3840, though the height alone would allow 21.
        QTest::newRow("wide: width decides") << 1300 << 100 << 1300 << 100 << 2;
        QTest::newRow("small: many times") << 100 << 100 << 100 << 100 << 21;
        QTest::newRow("larger than the screen") << 5000 << 3000 << 5000 << 3000 << 1;
        // A size of zero sets no limit and cannot be divided by, so the result falls back to 1.
        QTest::newRow("no size at all") << 0 << 0 << 0 << 0 << 1;
    }

    void mostScaleFollowsFromTheWindow() {
        QFETCH(int, innerWidth);
        QFETCH(int, innerHeight);
        QFETCH(int, outerWidth);
        QFETCH(int, outerHeight);
        QFETCH(int, most);
        QCOMPARE(host::qt::MostScaleFor({innerWidth, innerHeight, outerWidth, outerHeight}), most);
    }

    void settlesOnAWholeFactor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");   // 0: not a factor
        QTest::addColumn<bool>("noted");  // said to be out of range
        QTest::newRow("1") << "1" << 1 << false;
        QTest::newRow("2") << "2" << 2 << false;
        QTest::newRow("1.25 down") << "1.25" << 1 << false;
        QTest::newRow("1.5 up") << "1.5" << 2 << false;
        QTest::newRow("2.5 up") << "2.5" << 3 << false;
        QTest::newRow("1.75 up") << "1.75" << 2 << false;
        QTest::newRow("0.5 up to 1") << "0.5" << 1 << false;
        QTest::newRow("spaces") << " 3 " << 3 << false;
        QTest::newRow("the most") << QString::number(kMostScale) << kMostScale << false;
        // Rounding comes before the limit: with a most of 4, 4.49 rounds to 4 and passes without a
        // note, while 4.5 rounds to 5 and is cut to 4 with one.
        QTest::newRow("just under half past the most") << QString::number(kMostScale + 0.49) << kMostScale << false;
        QTest::newRow("half past the most") << QString::number(kMostScale + 0.5) << kMostScale << true;
        QTest::newRow("66") << "66" << kMostScale << true;
        QTest::newRow("1e9") << "1e9" << kMostScale << true;
        // Far beyond what an int holds, so the limit has to be applied before any conversion to
        // int.
        QTest::newRow("1e300") << "1e300" << kMostScale << true;
        // 0.3 rounds to 0 and is raised to 1 with a note, whereas 0.5 above rounds to 1 by itself.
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
        const std::optional<int> got = WholeScaleOf(text.toStdString(), kMostScale, &note);
        // No factor is folded into 0, which cannot be mistaken for a real one since factors start
        // at 1.
        QCOMPARE(got.value_or(0), whole);
        QCOMPARE(!note.empty(), noted);
    }

    void rewritesWhatQtReads_data() {
        QTest::addColumn<QString>("factor");  // QT_SCALE_FACTOR, before and after
        QTest::addColumn<QString>("factorAfter");
        QTest::addColumn<QString>("screens");  // QT_SCREEN_SCALE_FACTORS
        QTest::addColumn<QString>("screensAfter");
        const QString unset = QStringLiteral("(unset)");
        QTest::newRow("nothing set") << unset << unset << unset << unset;
        QTest::newRow("whole") << "2"
                               << "2" << unset << unset;
        QTest::newRow("half") << "1.5"
                              << "2" << unset << unset;
        QTest::newRow("empty") << "" << unset << "" << unset;
        QTest::newRow("no factor") << "-1" << unset << unset << unset;
        QTest::newRow("too big") << "66" << QString::number(kMostScale) << unset << unset;
        QTest::newRow("by position") << unset << unset << "1.5;2.5;1"
                                     << "2;3;1";
        // Dropping one would hand the next screen's factor to this one.
        QTest::newRow("by position, one no factor") << unset << unset << "abc;2"
                                                    << "1;2";
        QTest::newRow("by name") << unset << unset << "DP-1=1.5;HDMI-1=2"
                                 << "DP-1=2;HDMI-1=2";
        // Entries with names can be dropped: HDMI-1 keeps its own factor, 1.25 rounded to 1,
        // wherever it stands in the list.
        QTest::newRow("by name, one no factor") << unset << unset << "DP-1=abc;HDMI-1=1.25"
                                                << "HDMI-1=1";
        QTest::newRow("by name, too big") << unset << unset << "DP-1=9" << QStringLiteral("DP-1=%1").arg(kMostScale);
        QTest::newRow("none a factor") << unset << unset << "x;y"
                                       << "1;1";
    }

    void rewritesWhatQtReads() {
        QFETCH(QString, factor);
        QFETCH(QString, factorAfter);
        QFETCH(QString, screens);
        QFETCH(QString, screensAfter);
        Put("QT_SCALE_FACTOR", factor);
        Put("QT_SCREEN_SCALE_FACTORS", screens);
        // Set on purpose, so the check at the end shows that the call removes it.
        qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
        host::qt::KeepScaleWhole("whole-scale-test", kMostScale);
        QCOMPARE(Setting("QT_SCALE_FACTOR"), factorAfter);
        QCOMPARE(Setting("QT_SCREEN_SCALE_FACTORS"), screensAfter);
        // A policy in the environment would bring fractions back.
        QCOMPARE(Setting("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("(unset)"));
    }
};

// Qt takes in its scale settings when a GUI application starts; none is created here, so the
// variables can change from row to row.
QTEST_APPLESS_MAIN(WholeScaleTest)
#include "test_whole_scale.moc"
