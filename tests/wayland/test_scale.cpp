// SPDX-License-Identifier: MIT
// On an output at scale 2 the field keeps its logical 312 x 475 and every
// picture pixel is a crisp 2 x 2 block of device pixels.
#include <QtTest>

#include "harness/wayland/sway_desk.h"

using namespace harness;
namespace L = harness::layout;

class WaylandScaleTest : public QObject {
    Q_OBJECT

    SwayDesk desk_{SwayOptions{QSize(1280, 1024), 2, false}};
    Pictures pictures_;

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(desk_, &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void twiceTheSizeAndCrisp() {
        constexpr int s = 2;
        StartedOnDesk g;
        QString error;
        QVERIFY2(StartGame(desk_, pictures_, &g, &error),
                 qPrintable(error + QStringLiteral("; see ") +
                            harness::SaveForLater(g.first.field, QStringLiteral("wayland-scale-start"))));
        // Where the field stands, in the output's device pixels.
        QCOMPARE(g.field.inner.size(), kFieldSize * s);
        const FieldShot& shot = g.first;
        QCOMPARE(shot.field.size(), kFieldSize * s);
        const QString saved = harness::SaveForLater(shot.field, QStringLiteral("wayland-scale-man"));

        // The man in blocks of four, every one of his pixels compared.
        const QPoint manAt(L::kLaneLeft[L::kMiddleLane] * s, L::kManTop * s);
        int compared = 0;
        QCOMPARE(harness::Mismatches(shot.field, pictures_.man, manAt, {}, s, &compared), 0);
        QCOMPARE(compared, pictures_.man.width() * pictures_.man.height());

        // The stars keep to their columns, twice as wide, with no soft edges.
        const QRect manBox(manAt, pictures_.man.size() * s);
        const QRect label(L::kLabel.topLeft() * s, L::kLabel.size() * s);
        int stray = 0, starPixels = 0, grey = 0;
        for (int y = 0; y < shot.field.height(); ++y)
            for (int x = 0; x < shot.field.width(); ++x) {
                if (manBox.contains(x, y) || label.contains(x, y)) continue;
                const QRgb c = shot.field.pixel(x, y) | 0xff000000u;
                if (c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255)) ++grey;
                if (qGray(c) < 128) continue;
                bool inColumn = false;
                for (int left : L::kStarLeft) inColumn |= x >= left * s && x < (left + L::kStarSide) * s;
                (inColumn ? starPixels : stray) += 1;
            }
        QVERIFY2(stray == 0,
                 qPrintable(QStringLiteral("%1 light pixels outside the star columns; see %2").arg(stray).arg(saved)));
        QVERIFY2(grey == 0, qPrintable(QStringLiteral("%1 blurred pixels in the sky; see %2").arg(grey).arg(saved)));
        QVERIFY2(starPixels >= 6 * 49 * s * s, qPrintable(QStringLiteral("only %1 star pixels").arg(starPixels)));

        // The bins, when they come, in blocks of four as well.
        FieldShot reveal;
        harness::Bins bins;
        QVERIFY2(WaitForShot(
                     desk_, g.field,
                     [&](const FieldShot& f) {
                         bins = harness::ReadBins(f.field, pictures_,
                                                  {QRect(0, 0, f.field.width(), L::kClosedBinTop * s - 1)}, s);
                         return bins.Dealt();
                     },
                     12000, &reveal, &error),
                 qPrintable(QStringLiteral("no bins in 2 x 2 blocks: ") + bins.describe() + QStringLiteral("; see ") +
                            harness::SaveForLater(reveal.field, QStringLiteral("wayland-scale-bins"))));
    }
};

QTEST_GUILESS_MAIN(WaylandScaleTest)
#include "test_scale.moc"
