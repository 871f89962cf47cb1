// SPDX-License-Identifier: MIT
// Broken lost-round pictures, made here and put where the game looks: each
// is read through the real Qt backend and through a whole lost round on the
// simulated one, in a child process of its own (so its stderr, its memory
// and a hang are its alone). The game goes on, says exactly one line naming
// the file and what is truly wrong, never decodes more than a picture may
// take, never waits on a FIFO, and a picture it does take shows the same
// pixels whatever the heap held before.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "field/game.h"
#include "harness/unprivileged_user.h"
#include "host/qt/backend/qt_backend.h"
#include "support/bmp_files.h"
#include "support/bmp_maker.h"
#include "support/process_status.h"
#include "support/sim_game.h"

namespace {

// What stands where the game looks for dancing2.bmp, the sunk man's picture.
enum class Place {
    File,  // the row's bytes
    Missing,
    Folder,
    Fifo,
    LinkLoop,  // two links pointing at each other
    LinkToDevZero,
    DanglingLink,
    Unreadable,            // a file no one may read
    LinkIntoLockedFolder,  // a link into a folder no one may search
    Huge,                  // 50 MB: a BMP header, then nothing but zeros
};

// Peak memory a refused picture may cost: reading a file of a few MB and
// looking it over. Decoding the 5700 x 5700 bomb would take 124 MiB.
constexpr long long kGrowthBoundKb = 8 * 1024;

long long StatusKb(const char* field) { return StatusKb(QStringLiteral("self"), field); }

constexpr const char* kLoadStarts = "--- the load starts ---";
constexpr const char* kLoadEnds = "--- the load ends ---";

// The picture's path as the game names it in a message: beside appPath's
// parent, with no "bin/.." in it.
std::string SunkPicturePath(const std::string& appPath) {
    return QDir::cleanPath(QString::fromStdString(appPath + "/../share/tumblewick/dancing2.bmp")).toStdString();
}

// The child: reads the picture through the Qt backend, then plays a lost
// round on the simulated backend (the design pictures' sizes read from
// argv[3]), and tells the parent on stdout.
int Probe(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string appPath = argv[2];
    const std::string designPictures = argc > 3 ? argv[3] : TUMBLEWICK_PICTURES_DIR;
    const std::string path = SunkPicturePath(appPath);
    {
        // The whole game on the Qt backend, its field up, as a lost round
        // finds it; the event loop never runs, so nothing else happens.
        tumblewick::Game<host::qt::QtBackend> game;
        game.Start();
        const long long before = StatusKb("VmRSS:");
        const long long peakBefore = StatusKb("VmHWM:");
        host::Picture picture;
        // Only what the load says counts; the offscreen platform has its
        // own remarks about showing a window.
        std::fprintf(stderr, "%s\n", kLoadStarts);
        std::fflush(stderr);
        game.host.RunEvent([&] { picture = game.host.LoadPicture(path); });
        std::fflush(stderr);
        std::fprintf(stderr, "%s\n", kLoadEnds);
        std::fflush(stderr);
        const long long after = StatusKb("VmRSS:");
        const long long peak = StatusKb("VmHWM:");
        std::printf("qt-growth-kb %lld\n", std::max(after - before, peak - std::max(peakBefore, before)));
        std::printf("qt-size %d %d\n", picture.widthPixels, picture.heightPixels);
        if (picture.native) {
            QImage image = picture.native->image;
            image = image.convertToFormat(QImage::Format_RGB32);
            quint64 sum = 1469598103934665603ULL;
            for (int y = 0; y < image.height(); ++y) {
                const uchar* row = image.constScanLine(y);
                for (int i = 0; i < image.width() * 4; ++i) sum = (sum ^ row[i]) * 1099511628211ULL;
            }
            std::printf("qt-pixels %016llx\n", static_cast<unsigned long long>(sum));
        }
    }
    SimGame g;
    g.sim.designPictureFolder = designPictures;
    g.sim.appPath = appPath;
    g.AnswerEveryBox(host::kAnswerYes);
    g.Start();
    g.ScriptRevealWithOpenBinIn(SimGame::LeftLane);  // he stays in the middle and misses
    g.PlayToLanding();
    const auto texts = g.BoxTexts();
    const bool lost = std::find(texts.begin(), texts.end(), "You lost.  Play again?") != texts.end();
    std::printf("sim-lost %d\nsim-ended %d\nsim-field-up %d\n", int(lost), int(g.ended()),
                int(g.field() && g.f().Visible));
    for (const std::string& w : g.sim.Warnings()) std::printf("sim-warning %s\n", w.c_str());
    std::fflush(stdout);
    return 0;
}

struct ProbeResult {
    bool finished = false;
    int exitCode = -1;
    QStringList stderrLines;
    QStringList simWarnings;
    QMap<QString, QString> facts;
};

// Root reads whatever it likes, so rows about files no one may read run the
// probe as nobody, from a copy of this program and of the design pictures
// that nobody can reach wherever the build tree lies.
struct NobodysCopy {
    QTemporaryDir scratch;
    harness::UnprivilegedUser user;
    QString program, designPictures;
    bool Make(QString* error) {
        if (!scratch.isValid() || !user.Prepare(scratch.path(), error)) return false;
        program =
            scratch.filePath(QStringLiteral("bin/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        designPictures = scratch.filePath(QStringLiteral("pictures"));
        return QDir().mkpath(scratch.filePath(QStringLiteral("bin"))) &&
               harness::CopyReachable(QCoreApplication::applicationFilePath(), program, true, error) &&
               harness::CopyFolderReachable(QStringLiteral(TUMBLEWICK_PICTURES_DIR), designPictures, scratch.path(),
                                            error);
    }
};

ProbeResult RunProbe(const QString& appPath, const NobodysCopy* nobody, const QString& perturb) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    static const QTemporaryDir runtime;  // Qt wants one, and says so when there is none
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // glibc fills fresh allocations from this byte; AddressSanitizer does
    // the same from its own option.
    env.insert(QStringLiteral("MALLOC_PERTURB_"), perturb);
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    asan += (asan.isEmpty() ? QString() : QStringLiteral(":")) +
            QStringLiteral("malloc_fill_byte=%1:max_malloc_fill_size=268435456").arg(255 - perturb.toInt());
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    child.setProcessEnvironment(env);
    if (nobody) {
        const QStringList command =
            nobody->user.Command(nobody->program, {QStringLiteral("--probe"), appPath, nobody->designPictures});
        child.start(command.first(), command.mid(1));
    } else {
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), appPath});
    }
    ProbeResult r;
    // A FIFO opened for reading would wait here for ever.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished(5000);
        return r;
    }
    r.finished = child.exitStatus() == QProcess::NormalExit;
    r.exitCode = child.exitCode();
    const QByteArray err = child.readAllStandardError();
    const qsizetype from = err.indexOf(kLoadStarts), to = err.indexOf(kLoadEnds);
    if (from < 0 || to < from) return r;
    for (const QByteArray& line : err.mid(from + qstrlen(kLoadStarts), to - from - qstrlen(kLoadStarts)).split('\n'))
        if (!line.isEmpty()) r.stderrLines << QString::fromUtf8(line);
    for (const QByteArray& raw : child.readAllStandardOutput().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0) continue;
        if (line.startsWith(QStringLiteral("sim-warning ")))
            r.simWarnings << line.mid(space + 1);
        else
            r.facts.insert(line.left(space), line.mid(space + 1));
    }
    return r;
}

QByteArray PngBytes() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(200, 10, 10));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace

Q_DECLARE_METATYPE(Place)

class PictureFilesTest : public QObject {
    Q_OBJECT
private slots:
    void brokenPictureGivesOneTrueLineAndTheGameGoesOn_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");  // what the line must say; empty: the picture is taken
        QTest::addColumn<QSize>("size");      // of a picture taken
        using P = Place;
        const QByteArray none;
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        const auto bmp = [](BmpLayout s) { return MakeBmp(s); };
        const QByteArray good = bmp({});

        // Where the file should be, something else.
        row("missing") << P::Missing << none << "no such file" << QSize();
        row("a folder") << P::Folder << none << "not a regular file (a folder)" << QSize();
        row("a FIFO") << P::Fifo << none << "not a regular file (a FIFO)" << QSize();
        row("a symbolic link loop") << P::LinkLoop << none << "too many levels of symbolic links" << QSize();
        row("a link to /dev/zero") << P::LinkToDevZero << none << "not a regular file (a character device)" << QSize();
        row("a link to nothing") << P::DanglingLink << none << "no such file (a symbolic link to nothing)" << QSize();
        row("a file no one may read") << P::Unreadable << good << "permission denied" << QSize();
        row("inside a folder no one may search") << P::LinkIntoLockedFolder << good << "permission denied" << QSize();
        row("50 MB") << P::Huge << none << "too large: 52428800 bytes" << QSize();

        // Not a BMP at all.
        row("empty") << P::File << QByteArray("") << "empty file" << QSize();
        row("text") << P::File << QByteArray("no picture here\n") << "not a BMP picture" << QSize();
        row("wrong magic") << P::File << QByteArray(good).replace(0, 2, "MB") << "not a BMP picture" << QSize();
        row("a PNG named .bmp") << P::File << PngBytes() << "not a BMP picture (it is a PNG picture)" << QSize();

        // Cut short.
        const QByteArray larger = bmp({.width = 20, .height = 20});
        row("the first half of a good BMP") << P::File << larger.left(larger.size() / 2)
                                            << "truncated: 573 of the 1200 bytes of pixel data are there" << QSize();
        row("cut inside the header") << P::File << good.left(30) << "truncated: the file ends inside the header"
                                     << QSize();
        row("cut inside the colour table")
            << P::File << bmp({.bits = 8, .keep = 54 + 100}) << "truncated: the file ends inside the header" << QSize();
        row("RLE8 cut after one byte") << P::File << bmp({.bits = 8, .compression = 1, .pixels = Bytes({3})})
                                       << "truncated: the run-length data ends early" << QSize();
        row("RLE4 cut inside a literal run")
            << P::File << bmp({.bits = 4, .compression = 2, .pixels = Bytes({0, 5, 0x12})})
            << "truncated: the run-length data ends early" << QSize();
        row("RLE8 with no end mark") << P::File
                                     << bmp({.bits = 8, .compression = 1, .pixels = Bytes({5, 1, 0, 0, 5, 2})})
                                     << "truncated: the run-length data ends early" << QSize();
        row("pixel data offset past the end")
            << P::File << bmp({.offset = 100000}) << "truncated: the pixel data would start at byte 100000" << QSize();
        // At the very edge, at each depth whose rows pad differently: the
        // last byte missing, the last row missing, and the pixel data said
        // to start exactly where the file ends.
        for (int bits : {1, 4, 8, 24}) {
            const QByteArray whole = bmp({.bits = bits});
            const qint64 row = BmpRowBytes(5, bits), need = row * 3;
            const auto cut = [&](qint64 missing) {
                return QStringLiteral("truncated: %1 of the %2 bytes of pixel data are there")
                    .arg(need - missing)
                    .arg(need);
            };
            QTest::addRow("%d bits a pixel, complete", bits) << P::File << whole << QString() << QSize(5, 3);
            QTest::addRow("%d bits a pixel, one byte short", bits)
                << P::File << whole.left(whole.size() - 1) << cut(1) << QSize();
            QTest::addRow("%d bits a pixel, one row short", bits)
                << P::File << whole.left(whole.size() - row) << cut(row) << QSize();
            QTest::addRow("%d bits a pixel, pixel data at the end of the file", bits)
                << P::File << bmp({.bits = bits, .offset = whole.size()})
                << QStringLiteral(
                       "truncated: the pixel data would start at byte %1, past the end of the file (%1 bytes)")
                       .arg(whole.size())
                << QSize();
        }
        row("1-bit 5700 x 5700 with 1 KB of data")
            << P::File << bmp({.width = 5700, .height = 5700, .bits = 1, .pixels = QByteArray(1024, '\x55')})
            << "truncated: 1024 of the 4081200 bytes" << QSize();

        // Sides no picture has, or more than any picture may take.
        row("zero width") << P::File << bmp({.width = 0}) << "bad BMP header (0 x 3 pixels)" << QSize();
        row("zero height") << P::File << bmp({.height = 0}) << "bad BMP header (5 x 0 pixels)" << QSize();
        row("negative width") << P::File << bmp({.width = -5}) << "bad BMP header (-5 x 3 pixels)" << QSize();
        row("60000 x 60000") << P::File << bmp({.width = 60000, .height = 60000, .pixels = QByteArray(64, 0)})
                             << "too large: 60000 x 60000 pixels" << QSize();
        row("a width whose row overflows 32 bits")
            << P::File << bmp({.width = 0x40000000, .height = 2, .bits = 32, .pixels = QByteArray(64, 0)})
            << "too large: 1073741824 x 2 pixels" << QSize();
        row("the widest width") << P::File << bmp({.width = 0x7fffffff, .height = 1, .pixels = QByteArray(64, 0)})
                                << "too large: 2147483647 x 1 pixels" << QSize();
        row("sides whose product overflows 32 bits")
            << P::File << bmp({.width = 65536, .height = 65536, .bits = 8, .pixels = QByteArray(64, 0)})
            << "too large: 65536 x 65536 pixels" << QSize();
        row("the tallest top-down height")
            << P::File << bmp({.width = 1, .height = INT32_MIN, .pixels = QByteArray(64, 0)})
            << "too large: 1 x 2147483648 pixels" << QSize();
        row("1-bit 5700 x 5700 with all its data")
            << P::File << bmp({.width = 5700, .height = 5700, .bits = 1}) << "too large: 5700 x 5700 pixels" << QSize();
        row("RLE8 bomb: 5700 x 5700 in 4 bytes")
            << P::File
            << bmp({.width = 5700, .height = 5700, .bits = 8, .compression = 1, .pixels = Bytes({0, 0, 0, 1})})
            << "too large: 5700 x 5700 pixels" << QSize();
        row("RLE4 bomb: 5700 x 5700 in 4 bytes")
            << P::File
            << bmp({.width = 5700, .height = 5700, .bits = 4, .compression = 2, .pixels = Bytes({0, 0, 0, 1})})
            << "too large: 5700 x 5700 pixels" << QSize();

        // Headers that do not hold together.
        row("an unknown info block") << P::File << bmp({.infoSize = 20}) << "bad BMP header (an info block of 20 bytes)"
                                     << QSize();
        row("two colour planes") << P::File << bmp({.planes = 2}) << "bad BMP header (2 colour planes)" << QSize();
        row("300 colours at 8 bits") << P::File << bmp({.bits = 8, .colours = 300})
                                     << "bad BMP header (300 colours at 8 bits a pixel)" << QSize();
        for (int bits : {0, 2, 3, 5, 7, 12, 48, 64})
            QTest::addRow("%d bits a pixel", bits)
                << P::File << bmp({.bits = bits}) << QStringLiteral("unsupported bit depth %1").arg(bits) << QSize();
        row("JPEG compression") << P::File << bmp({.compression = 4}) << "unsupported compression 4 at 24 bits"
                                << QSize();
        row("PNG compression") << P::File << bmp({.compression = 5}) << "unsupported compression 5 at 24 bits"
                               << QSize();
        row("RLE8 at 24 bits") << P::File << bmp({.compression = 1}) << "unsupported compression 1 at 24 bits"
                               << QSize();
        row("RLE4 at 8 bits") << P::File << bmp({.bits = 8, .compression = 2}) << "unsupported compression 2 at 8 bits"
                              << QSize();
        row("bit fields at 24 bits") << P::File << bmp({.compression = 3}) << "unsupported compression 3 at 24 bits"
                                     << QSize();
        row("RLE8 top down") << P::File << bmp({.height = -3, .bits = 8, .compression = 1, .pixels = Bytes({0, 1})})
                             << "bad BMP header (run-length data running top down)" << QSize();
        row("RLE8 with a far jump") << P::File
                                    << bmp({.bits = 8, .compression = 1, .pixels = Bytes({0, 2, 200, 200, 0, 1})})
                                    << "bad run-length data: a jump past the edge of the picture" << QSize();
        row("RLE4 with a far jump")
            << P::File << bmp({.bits = 4, .compression = 2, .pixels = Bytes({2, 0x11, 0, 2, 250, 0, 0, 1})})
            << "bad run-length data: a jump past the edge of the picture" << QSize();

        // Pictures the game takes, at every depth it knows.
        for (int bits : {1, 4, 8, 16, 24, 32})
            QTest::addRow("%d bits a pixel, whole", bits) << P::File << bmp({.bits = bits}) << QString() << QSize(5, 3);
        row("16 bits in bit fields") << P::File << bmp({.bits = 16, .compression = 3}) << QString() << QSize(5, 3);
        row("32 bits in bit fields") << P::File << bmp({.bits = 32, .compression = 3}) << QString() << QSize(5, 3);
        row("the old core header") << P::File << bmp({.infoSize = 12}) << QString() << QSize(5, 3);
        row("a version 5 header") << P::File << bmp({.infoSize = 124}) << QString() << QSize(5, 3);
        row("rows top down") << P::File << bmp({.height = -3}) << QString() << QSize(5, 3);
        row("8 bits with 16 colours") << P::File << bmp({.bits = 8, .colours = 16}) << QString() << QSize(5, 3);
        row("RLE8 whole") << P::File
                          << bmp({.bits = 8,
                                  .compression = 1,
                                  .pixels = Bytes({5, 1, 0, 0, 5, 2, 0, 0, 0, 5, 3, 4, 5, 6, 7, 0, 0, 1})})
                          << QString() << QSize(5, 3);
        row("RLE4 whole") << P::File
                          << bmp({.bits = 4,
                                  .compression = 2,
                                  .pixels = Bytes({5, 0x12, 0, 0, 5, 0x34, 0, 0, 0, 5, 0x56, 0x78, 0x90, 0, 0, 1})})
                          << QString() << QSize(5, 3);
        // Run-length pictures may leave pixels unwritten: a jump, a row ended
        // early, the end mark before the last row.
        row("RLE8 with a short jump")
            << P::File << bmp({.bits = 8, .compression = 1, .pixels = Bytes({2, 1, 0, 2, 2, 1, 1, 3, 0, 1})})
            << QString() << QSize(5, 3);
        row("RLE8 rows ended early")
            << P::File << bmp({.bits = 8, .compression = 1, .pixels = Bytes({1, 4, 0, 0, 2, 5, 0, 0, 0, 1})})
            << QString() << QSize(5, 3);
        row("RLE8 ended after one row") << P::File << bmp({.bits = 8, .compression = 1, .pixels = Bytes({5, 9, 0, 1})})
                                        << QString() << QSize(5, 3);
        row("RLE4 ended at once") << P::File << bmp({.bits = 4, .compression = 2, .pixels = Bytes({0, 1})}) << QString()
                                  << QSize(5, 3);
        row("60000 x 1") << P::File << bmp({.width = 60000, .height = 1}) << QString() << QSize(60000, 1);
    }

    void brokenPictureGivesOneTrueLineAndTheGameGoesOn() {
        QFETCH(Place, place);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QFETCH(QSize, size);

        PictureFolderFixture fixture;
        QVERIFY(fixture.root.isValid());
        const QString target = fixture.folder() + QStringLiteral("/dancing2.bmp");
        QVERIFY(QFile::remove(target));
        const QByteArray t = QFile::encodeName(target);
        bool locked = false;
        // Whoever runs the test must be able to clear the fixture away after.
        struct Unlock {
            QString root;
            ~Unlock() {
                ::chmod(QFile::encodeName(root + "/locked").constData(), 0700);
                ::chmod(QFile::encodeName(root + "/share/tumblewick/dancing2.bmp").constData(), 0600);
            }
        } unlock{fixture.root.path()};
        switch (place) {
        case Place::File: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), contents.size());
            break;
        }
        case Place::Missing: break;
        case Place::Folder: QVERIFY(QDir().mkdir(target)); break;
        case Place::Fifo: QCOMPARE(::mkfifo(t.constData(), 0644), 0); break;
        case Place::LinkLoop:
            QCOMPARE(::symlink("loop.bmp", t.constData()), 0);
            QCOMPARE(::symlink("dancing2.bmp", QFile::encodeName(fixture.folder() + "/loop.bmp").constData()), 0);
            break;
        case Place::LinkToDevZero: QCOMPARE(::symlink("/dev/zero", t.constData()), 0); break;
        case Place::DanglingLink: QCOMPARE(::symlink("nowhere.bmp", t.constData()), 0); break;
        case Place::Unreadable: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
            file.close();
            QCOMPARE(::chmod(t.constData(), 0), 0);
            locked = true;
            break;
        }
        case Place::LinkIntoLockedFolder: {
            const QString folder = fixture.root.path() + QStringLiteral("/locked");
            QVERIFY(QDir().mkdir(folder));
            QFile file(folder + QStringLiteral("/dancing2.bmp"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
            file.close();
            QCOMPARE(::symlink("../../locked/dancing2.bmp", t.constData()), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0600), 0);
            locked = true;
            break;
        }
        case Place::Huge: {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(MakeBmp({}).left(54));
            QVERIFY(file.resize(50LL * 1000 * 1000 + 2428800));  // 50 MiB, sparse
            break;
        }
        }
        // Root reads whatever it likes, so the locked rows run as nobody;
        // the fixture's folders then need to let nobody in.
        const bool asNobody = locked && harness::UnprivilegedUser::Switches();
        NobodysCopy nobody;
        if (asNobody) {
            if (!::getpwnam("nobody")) QSKIP("running as root, and there is no user nobody to run this row as");
            QString error;
            QVERIFY2(nobody.Make(&error), qPrintable(error));
            for (const QString& dir :
                 {fixture.root.path(), fixture.root.path() + "/bin", fixture.root.path() + "/share", fixture.folder()})
                QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
            // And the round's other picture, which a umask of 077 left to
            // its owner alone.
            for (const char* name : tumblewick::pictures::kLostRoundPictures) {
                const QString other = fixture.folder() + QLatin1Char('/') + QLatin1String(name);
                if (other != target) QCOMPARE(::chmod(QFile::encodeName(other).constData(), 0644), 0);
            }
        }

        const QString appPath = QString::fromStdString(fixture.appPath());
        const QString path = QString::fromStdString(SunkPicturePath(fixture.appPath()));
        // Twice with different heap contents where a picture is read at all:
        // what it shows must not depend on them.
        const bool twice = place == Place::File;
        QString firstPixels;
        for (const QString& perturb : twice ? QStringList{"85", "170"} : QStringList{"85"}) {
            const ProbeResult r = RunProbe(appPath, asNobody ? &nobody : nullptr, perturb);
            QVERIFY2(r.finished, "the probe hung or crashed");
            QCOMPARE(r.exitCode, 0);

            // The game went on: the round was lost and the next one is up.
            QCOMPARE(r.facts.value("sim-lost"), QStringLiteral("1"));
            QCOMPARE(r.facts.value("sim-ended"), QStringLiteral("0"));
            QCOMPARE(r.facts.value("sim-field-up"), QStringLiteral("1"));
            QVERIFY2(r.facts.value("qt-growth-kb").toLongLong() <= kGrowthBoundKb,
                     qPrintable(QStringLiteral("reading it took %1 kB").arg(r.facts.value("qt-growth-kb"))));

            if (reason.isEmpty()) {
                QVERIFY2(r.stderrLines.isEmpty(), qPrintable(r.stderrLines.join('\n')));
                QVERIFY2(r.simWarnings.isEmpty(), qPrintable(r.simWarnings.join('\n')));
                QCOMPARE(r.facts.value("qt-size"), QStringLiteral("%1 %2").arg(size.width()).arg(size.height()));
                const QString pixels = r.facts.value("qt-pixels");
                QVERIFY(!pixels.isEmpty());
                if (!firstPixels.isEmpty())
                    QVERIFY2(pixels == firstPixels, "the picture shows what the heap held before it");
                firstPixels = pixels;
                continue;
            }
            const QString expected = QStringLiteral("tumblewick: cannot read picture ") + path + QStringLiteral(": ");
            QCOMPARE(r.stderrLines.size(), 1);
            const QString line = r.stderrLines.first();
            QVERIFY2(line.startsWith(expected), qPrintable(line));
            QVERIFY2(line.mid(expected.size()).startsWith(reason), qPrintable(line));
            QCOMPARE(r.facts.value("qt-size"), QStringLiteral("0 0"));
            QCOMPARE(r.simWarnings, QStringList{line});
        }
    }
};

int main(int argc, char** argv) {
    if (argc > 2 && qstrcmp(argv[1], "--probe") == 0) return Probe(argc, argv);
    QCoreApplication app(argc, argv);
    PictureFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_picture_files.moc"
