// SPDX-License-Identifier: MIT
// The width a window needs for Qt's own Wayland frame to write its title
// out whole: centred over the window, the title may reach no further right
// than 5 pixels before the minimise button, the first of three 18 pixel
// buttons 5 apart, 8 pixels in from the right of a frame 3 pixels wider
// than the window on each side.
#include <QtTest>

#include "host/qt/boxes/title_room.h"

class QtFrameTitleTest : public QObject {
    Q_OBJECT

    // Where the title's right end and the cut fall in a window of `width`.
    static bool WrittenWhole(int width, int title) {
        const int frame = width + 6;
        const int titleRight = (frame + title) / 2;
        const int cut = frame - 3 * 18 - 2 * 5 - 8 - 5;
        return titleRight <= cut;
    }

private slots:
    void wholeAtTheWidthAndNotNarrower_data() {
        QTest::addColumn<int>("title");
        for (const int title : {40, 85, 86, 120, 250}) QTest::newRow(qPrintable(QString::number(title))) << title;
    }
    void wholeAtTheWidthAndNotNarrower() {
        QFETCH(int, title);
        const int width = host::qt::WidthForTitleInQtFrame(title);
        QVERIFY2(WrittenWhole(width, title), qPrintable(QStringLiteral("cut at %1").arg(width)));
        QVERIFY2(!WrittenWhole(width - 2, title), qPrintable(QStringLiteral("%1 would do").arg(width - 2)));
    }
};

QTEST_GUILESS_MAIN(QtFrameTitleTest)
#include "test_qt_frame_title.moc"
