// SPDX-License-Identifier: MIT
// At QT_SCALE_FACTOR=2 the window is twice the size and stays crisp: every
// pixel of a picture is a 2 x 2 block of one colour.
#include <QtTest>

#include "harness/fixture.h"

using namespace x11test;
namespace L = x11test::layout;

class ScaleTest : public QObject {
    Q_OBJECT

    XSession session_;
    Pictures pictures_;

private slots:
    void initTestCase() { X11_START_SESSION(session_, pictures_); }

    void twiceTheSizeAndCrisp() {
        constexpr int s = 2;
        StartedGame g;
        QString error;
        QVERIFY2(StartGame(session_, pictures_, BuiltProgram(), &g, &error, {QStringLiteral("QT_SCALE_FACTOR=2")}, nullptr, s),
                 qPrintable(error));
        const WindowInfo& w = g.field;
        QCOMPARE(w.title, QStringLiteral("Tumblewick!"));
        QCOMPARE(w.inner.size(), QSize(L::kWidth * s, L::kHeight * s));
        QVERIFY2(w.minSize && w.maxSize && *w.minSize == w.inner.size() && *w.maxSize == w.inner.size(),
                 qPrintable(QStringLiteral("not a fixed size:\n") + w.xprop));
        QVERIFY2(Centred(w, session_.ScreenSize(), &error, s), qPrintable(error));

        // The man, each of his pixels a block of four.
        const QPoint manAt(L::kLaneLeft[L::kMiddleLane] * s, L::kManTop * s);
        FieldShot shot;
        int compared = 0;
        const bool man = WaitForShot(
            session_, w,
            [&](const FieldShot& f) { return Mismatches(f.field, pictures_.man, manAt, {}, s, &compared) == 0; }, 10000,
            &shot, &error);
        const QString saved = SaveForLater(shot.field, QStringLiteral("scale-man"));
        QVERIFY2(man, qPrintable(QStringLiteral("the man is not drawn in 2 x 2 blocks at (%1,%2); see %3")
                                     .arg(manAt.x()).arg(manAt.y()).arg(saved)));
        QCOMPARE(compared, pictures_.man.width() * pictures_.man.height());

        // The stars keep to their columns, twice as wide.
        const QRect manBox(manAt, pictures_.man.size() * s);
        const QRect label(L::kLabel.topLeft() * s, L::kLabel.size() * s);
        int stray = 0, starPixels = 0;
        for (int y = 0; y < shot.field.height(); ++y)
            for (int x = 0; x < shot.field.width(); ++x) {
                if (manBox.contains(x, y) || label.contains(x, y) || qGray(shot.field.pixel(x, y)) < 128) continue;
                bool inColumn = false;
                for (int left : L::kStarLeft) inColumn |= x >= left * s && x < (left + L::kStarSide) * s;
                (inColumn ? starPixels : stray) += 1;
            }
        QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1 light pixels outside the star columns; see %2").arg(stray).arg(saved)));
        QVERIFY2(starPixels >= 6 * 49 * s * s, qPrintable(QStringLiteral("only %1 star pixels").arg(starPixels)));

        // The bins, when they come, in blocks of four as well.
        FieldShot reveal;
        Bins bins;
        QVERIFY2(WaitForShot(session_, w,
                             [&](const FieldShot& f) {
                                 bins = ReadBins(f.field, pictures_, {QRect(0, 0, f.field.width(), 344 * s - 1)}, s);
                                 return bins.Dealt();
                             },
                             12000, &reveal, &error),
                 qPrintable(QStringLiteral("no bins in 2 x 2 blocks: ") + bins.describe() + QStringLiteral("; see ") +
                            SaveForLater(reveal.field, QStringLiteral("scale-bins"))));
    }
};

QTEST_GUILESS_MAIN(ScaleTest)
#include "test_scale.moc"
