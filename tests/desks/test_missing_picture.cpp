// SPDX-License-Identifier: MIT
// On every desk, an installed copy that lost one of its lost-round pictures: the round
// still ends and the next one starts, the man keeps the picture he had, and
// the game says once on stderr which file it could not read.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "harness/builds.h"  // InstalledCopy
#include "harness/desk.h"

using namespace harness;
namespace L = harness::layout;

class MissingPictureTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Desk> desk_;
    Pictures pictures_;

    static QStringList Lines(const QByteArray& text) {
        QStringList lines;
        for (const QByteArray& line : text.split('\n'))
            if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line);
        return lines;
    }

private slots:
    void initTestCase() {
        const Setup setup = StartDesk(&desk_, DeskFromEnvironment(), &pictures_);
        if (!setup.skip.isEmpty()) QSKIP(qPrintable(setup.skip));
        if (!setup.failure.isEmpty()) QFAIL(qPrintable(setup.failure));
    }

    void lostRoundGoesOn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("garbled");         // there, but not a picture
        QTest::addColumn<QString>("sunkPicture");  // what he shows sunk into the bin
        QTest::addColumn<QString>("nextPicture");  // what he shows in the next round
        QTest::newRow("dancing.bmp missing") << "dancing.bmp" << false << "dancing2"
                                             << "man";
        QTest::newRow("dancing.bmp garbled") << "dancing.bmp" << true << "dancing2"
                                             << "man";
        QTest::newRow("dancing2.bmp missing") << "dancing2.bmp" << false << "man"
                                              << "dancing";
    }

    void lostRoundGoesOn() {
        QFETCH(QString, file);
        QFETCH(bool, garbled);
        QFETCH(QString, sunkPicture);
        QFETCH(QString, nextPicture);

        InstalledCopy copy;
        QString error;
        QVERIFY2(copy.Install(&error), qPrintable(error));
        const QString path = copy.PictureDir() + QLatin1Char('/') + file;
        QVERIFY(QFile::remove(path));
        if (garbled) {
            QFile junk(path);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("this is no picture\n");
        }

        StartedOnDesk g;
        const GameCopy installed{copy.Program(), copy.PictureDir()};
        QVERIFY2(StartGame(*desk_, pictures_, &g, &error, {.copy = &installed}), qPrintable(error));
        QVERIFY2(desk_->Stderr().isEmpty(), desk_->Stderr().constData());
        // Where the program the desk ran looks for the file.
        // Named as it is, with no "bin/.." on the way.
        const QString looked = QDir::cleanPath(QFileInfo(desk_->GameProgram()).canonicalPath() +
                                               QStringLiteral("/../share/tumblewick/") + file);

        DeskWindow field = g.field;
        RoundOnDesk r;
        QVERIFY2(LoseRound(*desk_, pictures_, &field, &r, &error), qPrintable(error));
        QCOMPARE(r.box.title, QStringLiteral("Tumblewick!"));
        QVERIFY2(r.man, qPrintable(QStringLiteral("no man under the box; see ") +
                                   SaveForLater(r.shotWithBox.field, desk_->Name() + QStringLiteral("-missing-sunk"))));
        QCOMPARE(r.man->picture, sunkPicture);
        QCOMPARE(r.man->box.topLeft(), QPoint(L::kLaneLeft[r.ManLane()], L::kSunkTop));

        // On to the next round, which starts as always.
        DeskWindow next;
        QVERIFY2(GoOnToNextRound(*desk_, r.box, QStringLiteral("Return"), nullptr, &next, &error), qPrintable(error));
        FieldShot fresh;
        QVERIFY2(WaitForShot(
                     *desk_, next,
                     [&](const FieldShot& s) { return harness::ManAtStart(s, pictures_, nextPicture, &error); }, 5000,
                     &fresh, nullptr),
                 qPrintable(error + QStringLiteral("; see ") +
                            SaveForLater(fresh.field, desk_->Name() + QStringLiteral("-missing-next"))));

        // One line on stderr, naming the file.
        QStringList lines;
        WaitFor([&] { return !(lines = Lines(desk_->Stderr())).isEmpty(); }, 3000);
        // The game writes before it shows the next round: all there is, is there.
        lines = Lines(desk_->Stderr());
        QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("stderr has %1 lines:\n").arg(lines.size()) +
                                               lines.join(QLatin1Char('\n'))));
        const QString prefix = QStringLiteral("tumblewick: cannot read picture ");
        QVERIFY2(lines[0].startsWith(prefix), qPrintable(lines[0]));
        const QString named = lines[0].mid(prefix.size()).section(QStringLiteral(": "), 0, 0);
        QCOMPARE(named, looked);
        QVERIFY2(lines[0].size() > prefix.size() + named.size() + 2,
                 qPrintable(QStringLiteral("no reason given: ") + lines[0]));
        qInfo("%s", qPrintable(lines[0]));
    }
};

QTEST_GUILESS_MAIN(MissingPictureTest)
#include "test_missing_picture.moc"
