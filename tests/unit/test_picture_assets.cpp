// SPDX-License-Identifier: MIT
// The game's pictures as the build makes them from their grids: the BMP
// headers, the colours, the rows and columns the game relies on, the copies
// the game carries or finds beside itself, and grid2bmp refusing a bad grid.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>

#include "host/bmp_check.h"
#include "tumblewick/picture_names.h"

namespace {

// Expect picks when regions() may decide. All and None fail at the first pixel that breaks them,
// EachRow at the end of a row without a match, and Some only once the whole region has been
// counted.
enum class Expect {
    All,      // every pixel of the region is one of the colours
    None,     // no pixel of the region is one of the colours
    EachRow,  // every row of the region has at least one of them
    Some,     // at least one pixel of the region is one of them
};

using Colours = QList<QRgb>;

// qRgb sets alpha to 255, and QImage::pixel returns alpha as well, so a pixel equals one of these
// constants only if it is opaque too.
constexpr QRgb kBackground = qRgb(4, 4, 4);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kBrown = qRgb(128, 64, 0);
constexpr QRgb kOlive = qRgb(128, 128, 64);

// The order within kHair matters: manColoursByArea appends this list as it stands and requires
// each colour to cover more pixels than the next.
const Colours kHair = {qRgb(20, 20, 20), qRgb(36, 36, 36), qRgb(44, 44, 44)};
// Ordered from largest area to smallest, as manColoursByArea requires. The same four tones open
// kArm, so an arm test alone cannot tell bare skin on the arm from the face; the regions do that.
const Colours kSkin = {qRgb(236, 156, 140), qRgb(244, 164, 148), qRgb(244, 196, 180), qRgb(212, 132, 108)};
// The bare arms: the skin tones, their shading, and the browns.
const Colours kArm = {qRgb(236, 156, 140), qRgb(244, 164, 148), qRgb(244, 196, 180), qRgb(212, 132, 108),
                      qRgb(252, 212, 196), qRgb(228, 148, 124), qRgb(196, 116, 92),  qRgb(172, 96, 68),
                      qRgb(148, 76, 28),   qRgb(140, 76, 20),   qRgb(108, 36, 4),    qRgb(168, 96, 48),
                      qRgb(124, 56, 12),   qRgb(84, 24, 4)};
// The shirt: pure red and its own shading.
const Colours kShirt = {kRed, qRgb(255, 72, 72), qRgb(224, 0, 0), qRgb(192, 0, 0), qRgb(160, 0, 0), qRgb(120, 0, 0)};

// Columns of the black lines between the bins' ribs, and the ribs' widths.
const QList<int> kRibLines = {3, 9, 16, 24, 33, 43, 51, 58, 64};
const QList<int> kRibWidths = {3, 5, 6, 7, 8, 9, 7, 6, 5, 3};

// Takes a base name such as "man" and adds the extension. Tests whose column is called "file" hold
// complete file names and join them to the folder themselves. The macro has to expand to a string
// literal for QStringLiteral to accept it.
QString PicturePath(const QString& name) {
    return QDir(QStringLiteral(TUMBLEWICK_PICTURES_DIR)).filePath(name + QStringLiteral(".bmp"));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file. Tests that compare
    // two files therefore first check that the built one is not empty; otherwise two missing files
    // would count as equal.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The built picture's header, read as the simulated backend reads it.
std::optional<host::BmpHeader> ReadHeader(const QByteArray& bytes) {
    return host::ParseBmpHeader(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size()));
}

// QImage reports a missing or unreadable file as a null image, so each caller checks isNull()
// before it looks at pixels.
QImage LoadPicture(const QString& name) { return QImage(PicturePath(name)); }

// pixel() resolves palette indices to colours, so 8-bit and 24-bit pictures are counted alike.
// Palette entries that no pixel uses do not appear, and two entries with the same colour would be
// counted as one.
QHash<QRgb, int> ColourCounts(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    return counts;
}

// Alpha is included because two colours may differ in nothing else, and a failure message would
// then show two identical triples.
QString Describe(QRgb c) {
    return QStringLiteral("(%1, %2, %3, alpha %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Rows and columns counted from 0 at the top left, both ends included.
QRect Cells(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// Widths of the runs of `colour` along row y, left to right.
QList<int> RunWidths(const QImage& image, int y, QRgb colour) {
    // For the pixels grey, grey, black, black, grey and the colour grey, the first black appends 2
    // and resets the run, the second black appends nothing, and the code after the loop appends 1,
    // giving {2, 1}.
    QList<int> widths;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == colour) {
            ++run;
        } else if (run > 0) {
            widths.append(run);
            run = 0;
        }
    }
    // A run that touches the right edge has no differing pixel after it to close it, so it is
    // added here.
    if (run > 0) widths.append(run);
    return widths;
}

// grid2bmp on a grid written to a scratch folder.
struct ToolRun {
    // The defaults describe a run that never happened. If the grid cannot be written, RunGrid2bmp
    // returns them unchanged and the tests stop at their check of finished.
    int exitCode = -1;
    bool finished = false;
    QString stderrText;
    QString gridPath;
    QString bmpPath;
    QByteArray bmp;
    bool bmpExists = false;
};

// Writes the grid, runs the tool on it and gathers everything the tests look at. The file names
// are fixed, so each run needs a fresh folder: a picture left by an earlier run would make
// bmpExists true even if the tool wrote nothing.
ToolRun RunGrid2bmp(const QTemporaryDir& dir, const QByteArray& grid) {
    ToolRun run;
    run.gridPath = dir.filePath(QStringLiteral("picture.grid"));
    run.bmpPath = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(run.gridPath);
    // Opened without QIODevice::Text, so line ends reach the tool exactly as the test row spells
    // them. The 8-bit row with its \r\n line ends depends on that.
    if (!file.open(QIODevice::WriteOnly)) return run;
    file.write(grid);
    // Closing flushes the buffered bytes to disk; the tool, being another process, could otherwise
    // read a short or empty grid.
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(GRID2BMP_PATH), {run.gridPath, run.bmpPath});
    // waitForFinished is false if the tool did not start or is still running after 60 seconds. It
    // is true for a crash as well, which is why the exit status is checked too.
    run.finished = tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit;
    // The exit code means something only after a normal exit, so tests check finished before they
    // look at it.
    run.exitCode = tool.exitCode();
    run.stderrText = QString::fromLocal8Bit(tool.readAllStandardError());
    // Kept apart from the bytes, because ReadAll returns an empty array both for no file and for
    // an empty one, and a rejected grid must leave no file at all.
    run.bmpExists = QFile::exists(run.bmpPath);
    run.bmp = ReadAll(run.bmpPath);
    return run;
}

}  // namespace

// Lets Expect travel through a test data column. It stands outside the unnamed namespace because
// the macro specialises a Qt template at global scope, and ahead of regions_data, which uses the
// type in addColumn.
Q_DECLARE_METATYPE(Expect)

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these slots. A slot ending in _data fills the table for the
    // slot of the same name, which then runs once for each row, so the two names have to stay in
    // step.
    void header_data();
    void header();
    void loadsAtItsSize_data();
    void loadsAtItsSize();
    void regions_data();
    void regions();
    void ribs_data();
    void ribs();
    void binsUseOnlyTheirColours_data();
    void binsUseOnlyTheirColours();
    void manHasThirtySevenColours();
    void manNamedColours_data();
    void manNamedColours();
    void manColoursByArea();
    void manBackgroundIsOpaqueNearBlack();
    void lostRoundPicturesAreTheSameMan_data();
    void lostRoundPicturesAreTheSameMan();
    void lostRoundPicturesDiffer_data();
    void lostRoundPicturesDiffer();
    void designPicturesAreResources_data();
    void designPicturesAreResources();
    void lostRoundPicturesAreCopiedForTheGame_data();
    void lostRoundPicturesAreCopiedForTheGame();
    void grid2bmpWritesBmp_data();
    void grid2bmpWritesBmp();
    void grid2bmpRejectsMalformedGrid_data();
    void grid2bmpRejectsMalformedGrid();
};

void PictureTest::header_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // A list, because dancing and dancing2 may be stored with either 8 or 24 bits, while the other
    // pictures have one permitted depth.
    QTest::addColumn<QList<int>>("allowedBits");
    QTest::newRow("man") << "man" << 69 << 110 << QList<int>{8};
    QTest::newRow("closed bin") << "closed_bin" << 69 << 112 << QList<int>{24};
    QTest::newRow("open bin") << "open_bin" << 69 << 55 << QList<int>{24};
    QTest::newRow("dancing") << "dancing" << 69 << 110 << QList<int>{8, 24};
    QTest::newRow("dancing2") << "dancing2" << 69 << 110 << QList<int>{8, 24};
}

// Checks the header fields against each other as well as against the table: palette size, pixel
// offset, row length and file size all follow from the width, height and depth.
void PictureTest::header() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<int>, allowedBits);

    const QByteArray bytes = ReadAll(PicturePath(name));
    const auto h = ReadHeader(bytes);
    // Tested before any field is read, since h is an optional that holds nothing when the header
    // could not be parsed.
    QVERIFY2(h, qPrintable(PicturePath(name) + QStringLiteral(" is missing or too short")));
    QVERIFY(h->IsBitmap());
    QCOMPARE(h->infoSize, 40u);  // BITMAPINFOHEADER
    QCOMPARE(h->width, width);
    QCOMPARE(h->height, height);  // positive: the rows are stored bottom-up
    QCOMPARE(h->planes, quint16(1));
    QVERIFY2(allowedBits.contains(h->bitsPerPixel), qPrintable(QString::number(h->bitsPerPixel)));
    QCOMPARE(h->compression, 0u);  // BI_RGB
    QCOMPARE(h->xPixelsPerMetre, 3780);
    QCOMPARE(h->yPixelsPerMetre, 3780);

    // An 8-bit picture has to carry a full palette of 256 entries, however few it uses; a 24-bit
    // picture carries none.
    const quint32 paletteEntries = h->bitsPerPixel == 8 ? 256 : 0;
    QCOMPARE(h->coloursUsed, paletteEntries);
    // File header, info header, then four bytes for each palette entry: 54 for a 24-bit picture
    // and 54 + 1024 = 1078 for an 8-bit one.
    QCOMPARE(h->pixelOffset, 14u + 40u + 4u * paletteEntries);
    // BMP rows are padded to a multiple of four bytes. At width 69, 8 bits give 69 bytes, padded
    // to 72, and 24 bits give 207, padded to 208. The integer division before the last
    // multiplication does the rounding, so the order of the operations matters.
    const quint32 stride = (quint32(width) * h->bitsPerPixel / 8 + 3) / 4 * 4;
    QCOMPARE(h->imageSize, stride * quint32(height));
    // For the man this is 1078 + 72 * 110 = 8998 bytes; for the closed bin it is 54 + 208 * 112 =
    // 23350.
    QCOMPARE(h->fileSize, h->pixelOffset + stride * quint32(height));
    // Compares the header's claim with the real length, so a cut-off file or one with extra bytes
    // at the end fails.
    QCOMPARE(quint32(bytes.size()), h->fileSize);
}

// Each row names a single image format, which fits these three pictures because their depth is
// fixed. The sizes of dancing and dancing2 are compared with the man's in
// lostRoundPicturesAreTheSameMan.
void PictureTest::loadsAtItsSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("man") << "man" << QSize(69, 110) << QImage::Format_Indexed8;
    QTest::newRow("closed bin") << "closed_bin" << QSize(69, 112) << QImage::Format_RGB32;
    QTest::newRow("open bin") << "open_bin" << QSize(69, 55) << QImage::Format_RGB32;
}

void PictureTest::loadsAtItsSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    const QImage image = LoadPicture(name);
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    QVERIFY(!image.hasAlphaChannel());
    // Only an indexed image has a colour table to count; the 24-bit pictures load as Format_RGB32
    // without one.
    if (format == QImage::Format_Indexed8) QCOMPARE(image.colorCount(), 256);
}

// Each row is a rectangle, a set of colours and a rule. An edge is usually pinned by a pair of
// rows: one says something reaches a column, the other that nothing lies beyond it. Moving an edge
// in a grid means changing both.
void PictureTest::regions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<Expect>("expect");
    const Colours background{kBackground};
    const Colours white{kWhite};
    const Colours red{kRed};

    // The man keeps to columns 8..61 and rows 6..106.
    QTest::newRow("man: nothing above the hair") << "man" << Cells(0, 0, 68, 5) << background << Expect::All;
    QTest::newRow("man: nothing left of him") << "man" << Cells(0, 0, 7, 109) << background << Expect::All;
    QTest::newRow("man: nothing right of him") << "man" << Cells(62, 0, 68, 109) << background << Expect::All;
    QTest::newRow("man: row 96 parts trousers from shoes")
        << "man" << Cells(0, 96, 68, 96) << background << Expect::All;
    QTest::newRow("man: nothing below the shoes") << "man" << Cells(0, 107, 68, 109) << background << Expect::All;
    QTest::newRow("man: short black hair") << "man" << Cells(8, 6, 61, 11) << kHair << Expect::EachRow;
    QTest::newRow("man: the hair is his top") << "man" << Cells(8, 6, 61, 6) << kHair << Expect::Some;
    QTest::newRow("man: pink face") << "man" << Cells(8, 12, 61, 21) << kSkin << Expect::EachRow;
    QTest::newRow("man: white eyes") << "man" << Cells(26, 12, 41, 17) << white << Expect::Some;
    QTest::newRow("man: red shirt") << "man" << Cells(8, 22, 61, 47) << red << Expect::EachRow;
    QTest::newRow("man: no red above the shirt") << "man" << Cells(0, 0, 68, 21) << red << Expect::None;
    QTest::newRow("man: no red below the shirt") << "man" << Cells(0, 48, 68, 109) << red << Expect::None;
    // Uses kShirt rather than pure red, so a shade alone is enough to reach the column. With the
    // rows below that forbid shirt colours in columns 0..19 and 48..68, this fixes the shirt's
    // widest extent at columns 20..47.
    QTest::newRow("man: shirt reaches column 20") << "man" << Cells(20, 22, 20, 30) << kShirt << Expect::Some;
    QTest::newRow("man: shirt reaches column 47") << "man" << Cells(47, 22, 47, 30) << kShirt << Expect::Some;
    QTest::newRow("man: no shirt left of column 20") << "man" << Cells(0, 0, 19, 109) << kShirt << Expect::None;
    QTest::newRow("man: no shirt right of column 47") << "man" << Cells(48, 0, 68, 109) << kShirt << Expect::None;
    // Together with the row for the right side, this leaves the shirt only columns 27..40 in rows
    // 38..47.
    QTest::newRow("man: shirt narrows to the waist, left") << "man" << Cells(0, 38, 26, 47) << kShirt << Expect::None;
    QTest::newRow("man: shirt narrows to the waist, right") << "man" << Cells(41, 38, 68, 47) << kShirt << Expect::None;
    QTest::newRow("man: arm held out at shoulder height") << "man" << Cells(48, 22, 61, 30) << kArm << Expect::EachRow;
    QTest::newRow("man: its hand reaches column 61") << "man" << Cells(61, 22, 61, 30) << kArm << Expect::Some;
    QTest::newRow("man: nothing above the arm held out") << "man" << Cells(48, 0, 68, 21) << background << Expect::All;
    // Stops at row 46 because the trousers begin at row 47 and the shoes further down reach out to
    // column 61, so the space below is no longer plain background.
    QTest::newRow("man: nothing below the arm held out") << "man" << Cells(48, 31, 68, 46) << background << Expect::All;
    QTest::newRow("man: hanging hand") << "man" << Cells(8, 50, 14, 58) << kArm << Expect::EachRow;
    QTest::newRow("man: it reaches column 8") << "man" << Cells(8, 50, 8, 58) << kArm << Expect::Some;
    QTest::newRow("man: no arm below the hand") << "man" << Cells(0, 59, 68, 109) << kArm << Expect::None;
    QTest::newRow("man: white trousers") << "man" << Cells(8, 47, 61, 95) << white << Expect::EachRow;
    // Plain white: beside the shirt's hem and the hanging arm, nothing but
    // white and the background in the trousers' rows.
    QTest::newRow("man: the trousers are pure white")
        << "man" << Cells(0, 47, 68, 95) << (Colours{kBackground, kWhite} + kShirt + kArm) << Expect::All;
    // The gap runs from row 65 to the bottom of the picture, so the shoes must stay apart as well
    // as the legs.
    QTest::newRow("man: legs apart") << "man" << Cells(32, 65, 36, 109) << background << Expect::All;
    QTest::newRow("man: white shoes") << "man" << Cells(8, 97, 61, 106) << white << Expect::EachRow;
    QTest::newRow("man: toes out to the left") << "man" << Cells(8, 97, 15, 106) << white << Expect::Some;
    QTest::newRow("man: toes out to the right") << "man" << Cells(53, 97, 61, 106) << white << Expect::Some;
    // The shoes must have white in these same columns in rows 97..106, so this row and its twin on
    // the right prove that the feet stick out past the trousers.
    QTest::newRow("man: trousers narrower than the shoes, left")
        << "man" << Cells(8, 47, 15, 95) << white << Expect::None;
    QTest::newRow("man: trousers narrower than the shoes, right")
        << "man" << Cells(53, 47, 61, 95) << white << Expect::None;

    // The two dancing pictures are held to less than the man: a background border two pixels wide,
    // and shirt, white and hair colours somewhere inside. Their poses can change without touching
    // these rows, as long as the figure stays within columns 2..66 and rows 2..107.
    for (const char* name : {"dancing", "dancing2"}) {
        const QString n = QString::fromLatin1(name);
        QTest::addRow("%s: nothing in rows 0..1", name) << n << Cells(0, 0, 68, 1) << background << Expect::All;
        QTest::addRow("%s: nothing in rows 108..109", name) << n << Cells(0, 108, 68, 109) << background << Expect::All;
        QTest::addRow("%s: nothing in columns 0..1", name) << n << Cells(0, 0, 1, 109) << background << Expect::All;
        QTest::addRow("%s: nothing in columns 67..68", name) << n << Cells(67, 0, 68, 109) << background << Expect::All;
        QTest::addRow("%s: red shirt", name) << n << Cells(0, 0, 68, 109) << red << Expect::Some;
        QTest::addRow("%s: white trousers and shoes", name) << n << Cells(0, 0, 68, 109) << white << Expect::Some;
        QTest::addRow("%s: black hair", name) << n << Cells(0, 0, 68, 109) << kHair << Expect::Some;
    }

    const Colours black{kBlack};
    const Colours grey{kGrey};
    const Colours silver{kSilver};
    QTest::newRow("closed bin: row 0 black") << "closed_bin" << Cells(0, 0, 68, 0) << black << Expect::All;
    QTest::newRow("closed bin: row 111 black") << "closed_bin" << Cells(0, 111, 68, 111) << black << Expect::All;
    QTest::newRow("closed bin: column 68 black") << "closed_bin" << Cells(68, 0, 68, 111) << black << Expect::All;
    QTest::newRow("closed bin: domed lid, corners") << "closed_bin" << Cells(0, 1, 1, 3) << black << Expect::All;
    QTest::newRow("closed bin: domed lid, top") << "closed_bin" << Cells(30, 1, 37, 2) << grey << Expect::All;
    QTest::newRow("closed bin: lid full width, left") << "closed_bin" << Cells(0, 6, 21, 11) << grey << Expect::All;
    QTest::newRow("closed bin: lid full width, right") << "closed_bin" << Cells(46, 6, 67, 11) << grey << Expect::All;
    QTest::newRow("closed bin: handle outline") << "closed_bin" << Cells(22, 3, 45, 11) << black << Expect::Some;
    // The lid's lower edge bows downwards: grey reaches at least row 12 at the sides and row 16 in
    // the middle. The rim follows the same curve, with silver in rows 14..16 at the sides and
    // 18..21 in the middle.
    QTest::newRow("closed bin: lid at the sides to row 12")
        << "closed_bin" << Cells(0, 6, 1, 12) << grey << Expect::All;
    QTest::newRow("closed bin: lid in the middle to row 16")
        << "closed_bin" << Cells(30, 12, 37, 16) << grey << Expect::All;
    QTest::newRow("closed bin: rim at the sides") << "closed_bin" << Cells(0, 14, 1, 16) << silver << Expect::All;
    QTest::newRow("closed bin: rim in the middle") << "closed_bin" << Cells(30, 18, 37, 21) << silver << Expect::All;
    QTest::newRow("closed bin: no silver above the rim")
        << "closed_bin" << Cells(0, 0, 68, 12) << silver << Expect::None;
    // With the row before it, this confines silver to rows 13..21.
    QTest::newRow("closed bin: no silver below the rim")
        << "closed_bin" << Cells(0, 22, 68, 111) << silver << Expect::None;
    QTest::newRow("closed bin: rim edged in black") << "closed_bin" << Cells(30, 22, 32, 22) << black << Expect::All;
    // Ends at row 105 because column 0 turns black from row 106, where the bottom corner curves
    // in.
    QTest::newRow("closed bin: body from row 18 at the sides")
        << "closed_bin" << Cells(0, 18, 1, 105) << grey << Expect::All;
    // Columns 30..32 lie within one rib, between the lines at 24 and 33, so they can be grey
    // without a break.
    QTest::newRow("closed bin: body from row 23 in the middle")
        << "closed_bin" << Cells(30, 23, 32, 110) << grey << Expect::All;
    QTest::newRow("closed bin: bottom left corner curves in")
        << "closed_bin" << Cells(0, 106, 0, 110) << black << Expect::All;
    QTest::newRow("closed bin: bottom right corner curves in")
        << "closed_bin" << Cells(67, 106, 67, 110) << black << Expect::All;
    for (int column : kRibLines)
        QTest::addRow("closed bin: line at column %d", column)
            << "closed_bin" << Cells(column, 23, column, 110) << black << Expect::All;

    const Colours brown{kBrown};
    const Colours olive{kOlive};
    QTest::newRow("open bin: olive rim") << "open_bin" << Cells(0, 0, 68, 3) << olive << Expect::All;
    QTest::newRow("open bin: no olive below the rim") << "open_bin" << Cells(0, 4, 68, 54) << olive << Expect::None;
    QTest::newRow("open bin: black rows 53 and 54") << "open_bin" << Cells(0, 53, 68, 54) << black << Expect::All;
    QTest::newRow("open bin: square bottom corners") << "open_bin" << Cells(0, 52, 2, 52) << brown << Expect::All;
    // Column 68 is added here because kRibLines leaves out the right edge. For the closed bin a
    // separate row covers that column over the full height.
    for (int column : kRibLines + QList<int>{68})
        QTest::addRow("open bin: line at column %d", column)
            << "open_bin" << Cells(column, 4, column, 52) << black << Expect::All;
}

void PictureTest::regions() {
    QFETCH(QString, name);
    QFETCH(QRect, region);
    QFETCH(Colours, colours);
    QFETCH(Expect, expect);
    const QImage image = LoadPicture(name);
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    // Pixels outside the image have no valid colour, so a rectangle mistyped in the table fails
    // here instead of giving a meaningless result.
    QVERIFY(image.rect().contains(region));

    int matches = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        int rowMatches = 0;
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const bool match = colours.contains(c);
            rowMatches += match;
            // QFAIL returns from the test, so the message names the first offending pixel in
            // reading order.
            if (expect == Expect::All && !match)
                QFAIL(qPrintable(QStringLiteral("column %1, row %2 is %3").arg(x).arg(y).arg(Describe(c))));
            if (expect == Expect::None && match)
                QFAIL(qPrintable(QStringLiteral("column %1, row %2 is %3").arg(x).arg(y).arg(Describe(c))));
        }
        if (expect == Expect::EachRow && rowMatches == 0)
            QFAIL(qPrintable(QStringLiteral("row %1 has none of the colours").arg(y)));
        matches += rowMatches;
    }
    if (expect == Expect::Some) QVERIFY2(matches > 0, "none of the colours in the region");
}

void PictureTest::ribs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QRgb>("ribColour");
    // The closed bin stops at row 105: from row 106 its corners are black in columns 0 and 67,
    // which would narrow the first and last ribs. The open bin has square corners, so its ribs run
    // down to row 52, just above the two black rows.
    QTest::newRow("closed bin") << "closed_bin" << 23 << 105 << kGrey;
    QTest::newRow("open bin") << "open_bin" << 4 << 52 << kBrown;
}

// Across the body, the ribs are runs of their colour parted by the black lines.
void PictureTest::ribs() {
    QFETCH(QString, name);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(QRgb, ribColour);
    const QImage image = LoadPicture(name);
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    for (int y = firstRow; y <= lastRow; ++y) {
        // Compares the whole list, so a missing, extra or shifted rib shows up as a difference in
        // widths for that row.
        QCOMPARE(RunWidths(image, y, ribColour), kRibWidths);
        for (int x = 0; x < image.width(); ++x) {
            const bool line = kRibLines.contains(x) || x == 68;
            // The run widths say nothing about the colour between the ribs. This check requires
            // black on each line column and the rib colour elsewhere, so a third colour cannot
            // slip in.
            QCOMPARE(image.pixel(x, y), line ? kBlack : ribColour);
        }
    }
}

void PictureTest::binsUseOnlyTheirColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Colours>("colours");
    QTest::newRow("closed bin") << "closed_bin" << Colours{kGrey, kSilver, kBlack};
    QTest::newRow("open bin") << "open_bin" << Colours{kBrown, kOlive, kBlack};
}

void PictureTest::binsUseOnlyTheirColours() {
    QFETCH(QString, name);
    QFETCH(Colours, colours);
    const QImage image = LoadPicture(name);
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    // QHash gives its keys in no fixed order, so both lists are sorted before they are compared.
    // Equality works both ways: an unexpected colour fails, and so does an expected one that no
    // pixel uses.
    QList<QRgb> used = ColourCounts(image).keys();
    std::sort(used.begin(), used.end());
    std::sort(colours.begin(), colours.end());
    QCOMPARE(used, colours);
}

void PictureTest::manHasThirtySevenColours() {
    const QImage image = LoadPicture(QStringLiteral("man"));
    QVERIFY(!image.isNull());
    QCOMPARE(ColourCounts(image).size(), 37);
    // and the palette names each of them once, at the front
    QSet<QRgb> front;
    // A set drops duplicates, so reaching 37 means the first 37 palette entries all differ. As the
    // picture also uses 37 colours and each is found among them, the two sets are the same.
    for (int i = 0; i < 37; ++i) front.insert(image.color(i));
    QCOMPARE(front.size(), 37);
    for (QRgb used : ColourCounts(image).keys()) QVERIFY(front.contains(used));
}

void PictureTest::manNamedColours_data() {
    QTest::addColumn<QRgb>("colour");
    // manColoursByArea builds the same list of 13 colours, so a change here belongs there too. The
    // order has no effect in this test, but it does in that one.
    const QList<QRgb> named = QList<QRgb>{kBackground, kWhite, kRed} + kSkin + kHair +
                              QList<QRgb>{qRgb(148, 76, 28), qRgb(140, 76, 20), qRgb(108, 36, 4)};
    for (QRgb c : named) QTest::addRow("%d %d %d", qRed(c), qGreen(c), qBlue(c)) << c;
}

void PictureTest::manNamedColours() {
    QFETCH(QRgb, colour);
    const QImage image = LoadPicture(QStringLiteral("man"));
    QVERIFY(!image.isNull());
    QVERIFY(ColourCounts(image).value(colour) > 0);
}

// The colours the man is described by are his most common ones, and they
// cover less and less area in the order they are named: the background,
// white, red, the four skin tones, the three dark greys, the three browns.
void PictureTest::manColoursByArea() {
    const QImage image = LoadPicture(QStringLiteral("man"));
    QVERIFY(!image.isNull());
    QHash<QRgb, int> counts = ColourCounts(image);
    const QList<QRgb> named = QList<QRgb>{kBackground, kWhite, kRed} + kSkin + kHair +
                              QList<QRgb>{qRgb(148, 76, 28), qRgb(140, 76, 20), qRgb(108, 36, 4)};
    QList<int> areas;
    // take() returns the count and removes the entry, so what stays in counts is the colours that
    // are not named; the last loop relies on this. A colour missing from the picture gives 0.
    for (QRgb c : named) areas << counts.take(c);
    // The comparison is strict, so two neighbours with equal areas fail. Writing i + 1 < size
    // keeps the read of the next element in range.
    for (int i = 0; i + 1 < named.size(); ++i)
        QVERIFY2(areas[i] > areas[i + 1], qPrintable(QStringLiteral("%1 covers %2 pixels, %3 covers %4")
                                                         .arg(Describe(named[i]))
                                                         .arg(areas[i])
                                                         .arg(Describe(named[i + 1]))
                                                         .arg(areas[i + 1])));
    // It is enough to compare with the last named area, because the loop above has shown it to be
    // the smallest of the named ones.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(it.value() < areas.last(),
                 qPrintable(QStringLiteral("%1 covers %2 pixels, more than the last named, %3, with %4")
                                .arg(Describe(it.key()))
                                .arg(it.value())
                                .arg(Describe(named.last()))
                                .arg(areas.last())));
}

void PictureTest::manBackgroundIsOpaqueNearBlack() {
    const QImage image = LoadPicture(QStringLiteral("man"));
    QVERIFY(!image.isNull());
    QVERIFY(!image.hasAlphaChannel());
    const QRgb corner = image.pixel(0, 0);
    QCOMPARE(qAlpha(corner), 255);
    QCOMPARE(corner, kBackground);
    const int background = ColourCounts(image).value(kBackground);
    // The cast makes this a floating-point division; with integers the share would come out as 0.
    // Of the 69 * 110 = 7590 pixels, more than 5313 and fewer than 6072 must be background.
    const double share = double(background) / (image.width() * image.height());
    QVERIFY2(share > 0.70 && share < 0.80, qPrintable(QString::number(share)));
}

void PictureTest::lostRoundPicturesAreTheSameMan_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("dancing") << "dancing";
    QTest::newRow("dancing2") << "dancing2";
}

// Same size, same colours, same background as the man.
void PictureTest::lostRoundPicturesAreTheSameMan() {
    QFETCH(QString, name);
    const QImage man = LoadPicture(QStringLiteral("man"));
    const QImage image = LoadPicture(name);
    QVERIFY(!man.isNull());
    QVERIFY2(!image.isNull(), qPrintable(PicturePath(name)));
    QCOMPARE(image.size(), man.size());
    QVERIFY(!image.hasAlphaChannel());
    const QHash<QRgb, int> manColours = ColourCounts(man);
    const QHash<QRgb, int> colours = ColourCounts(image);
    // Checks in one direction only: a dancing picture may leave out some of the man's colours but
    // may not bring in new ones.
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        QVERIFY2(manColours.contains(it.key()), qPrintable(Describe(it.key())));
    // Dereferencing a QHash iterator gives the value, so max_element compares the pixel counts,
    // and key() then gives the colour that has the largest.
    const auto most = std::max_element(colours.cbegin(), colours.cend());
    QCOMPARE(most.key(), kBackground);
}

void PictureTest::lostRoundPicturesDiffer_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("dancing and the man") << "dancing"
                                         << "man";
    QTest::newRow("dancing2 and the man") << "dancing2"
                                          << "man";
    QTest::newRow("dancing and dancing2") << "dancing"
                                          << "dancing2";
}

// Other poses, not a few pixels touched up.
void PictureTest::lostRoundPicturesDiffer() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QImage a = LoadPicture(first);
    const QImage b = LoadPicture(second);
    QVERIFY(!a.isNull() && !b.isNull());
    // The loops take their bounds from the first picture and read the second at the same
    // positions, so the sizes have to match first.
    QCOMPARE(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    // A twentieth of 7590 pixels is 379 after integer division, so at least 379 pixels have to
    // differ.
    QVERIFY2(differing >= a.width() * a.height() / 20, qPrintable(QString::number(differing)));
}

void PictureTest::designPicturesAreResources_data() {
    namespace pictures = tumblewick::pictures;
    QTest::addColumn<QString>("file");
    // The picture_names constants are used as complete file names, so nothing is added to them
    // here or in the test.
    QTest::newRow("man") << QString::fromLatin1(pictures::man);
    QTest::newRow("closed bin") << QString::fromLatin1(pictures::closed_bin);
    QTest::newRow("open bin") << QString::fromLatin1(pictures::open_bin);
}

// Linking tumblewick_pictures is all it takes to find them, in the folder
// the Qt backend reads design pictures from, by the names the design uses.
void PictureTest::designPicturesAreResources() {
    QFETCH(QString, file);
    const auto& design = tumblewick::pictures::kDesignPictures;
    // Ties each name to the kDesignPictures list, so a picture that is carried as a resource but
    // missing from the list still fails.
    QVERIFY(std::find(std::begin(design), std::end(design), file) != std::end(design));
    const QString resource = QStringLiteral(":/pictures/") + file;
    QFile carried(resource);
    QVERIFY2(carried.open(QIODevice::ReadOnly), qPrintable(resource));
    const QByteArray built = ReadAll(QDir(QStringLiteral(TUMBLEWICK_PICTURES_DIR)).filePath(file));
    // Without this check, an empty resource and a missing built file would compare as equal.
    QVERIFY(!built.isEmpty());
    QCOMPARE(carried.readAll(), built);
    // The lost round pictures must stay out of the resources; lostRoundPicturesAreCopiedForTheGame
    // looks for them as ordinary files in a folder.
    for (const char* lost : tumblewick::pictures::kLostRoundPictures)
        QVERIFY2(!QFile::exists(QStringLiteral(":/pictures/") + lost), lost);
}

void PictureTest::lostRoundPicturesAreCopiedForTheGame_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("next round") << QString::fromLatin1(tumblewick::pictures::dancing);
    QTest::newRow("just missed") << QString::fromLatin1(tumblewick::pictures::dancing2);
}

void PictureTest::lostRoundPicturesAreCopiedForTheGame() {
    QFETCH(QString, file);
    const QString copy = QDir(QStringLiteral(TUMBLEWICK_LOST_ROUND_PICTURES_DIR)).filePath(file);
    const QByteArray built = ReadAll(QDir(QStringLiteral(TUMBLEWICK_PICTURES_DIR)).filePath(file));
    QVERIFY(!built.isEmpty());
    // A missing copy reads as an empty array, which cannot equal the built bytes, so this covers
    // both absence and a stale copy.
    QCOMPARE(ReadAll(copy), built);
}

void PictureTest::grid2bmpWritesBmp_data() {
    QTest::addColumn<QByteArray>("grid");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("palette");  // the first entries, blue green red 0
    QTest::addColumn<QByteArray>("pixels");   // bottom row first, each padded to 4 bytes
    // top row a b a, bottom row b b a
    QTest::newRow("24-bit") << QByteArray(
                                   "# two rows\nsize 3 2\ndepth 24\ncolour a 1 2 3\ncolour b 40 50 60 # a note\n"
                                   "pixels\naba\nbba\n")
                            << 24 << QByteArray()
                            << QByteArray::fromHex(
                                   "3c3228"
                                   "3c3228"
                                   "030201"
                                   "000000"
                                   "030201"
                                   "3c3228"
                                   "030201"
                                   "000000");
    // Here '#' is a colour letter and also starts a row of pixels, though the 24-bit grid uses it
    // for comments. Colours get palette indices in the order they are declared, '#' 0 and b 1, so
    // the bottom row bb# becomes 01 01 00 plus one padding byte. The blank line after the last row
    // must be accepted.
    QTest::newRow("8-bit") << QByteArray(
                                  "size 3 2\r\ndepth 8\r\ncolour # 1 2 3\r\ncolour b 40 50 60\r\n"
                                  "pixels\r\n#b#\r\nbb#\r\n\r\n")
                           << 8
                           << QByteArray::fromHex(
                                  "03020100"
                                  "3c322800"
                                  "00000000")
                           << QByteArray::fromHex(
                                  "010100"
                                  "00"
                                  "000100"
                                  "00");
}

void PictureTest::grid2bmpWritesBmp() {
    QFETCH(QByteArray, grid);
    QFETCH(int, bits);
    QFETCH(QByteArray, palette);
    QFETCH(QByteArray, pixels);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ToolRun run = RunGrid2bmp(dir, grid);
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 0, qPrintable(run.stderrText));
    // A successful run has to be silent as well as return 0.
    QCOMPARE(run.stderrText, QString());
    const auto h = ReadHeader(run.bmp);
    QVERIFY(h);
    QCOMPARE(h->width, 3);
    QCOMPARE(h->height, 2);
    QCOMPARE(int(h->bitsPerPixel), bits);
    QCOMPARE(h->xPixelsPerMetre, 3780);
    QCOMPARE(h->yPixelsPerMetre, 3780);
    QCOMPARE(int(h->coloursUsed), bits == 8 ? 256 : 0);
    // The palette starts right after the 54 header bytes. The 24-bit row expects an empty palette,
    // so mid() takes zero bytes and the comparison holds.
    QCOMPARE(run.bmp.mid(54, palette.size()), palette);
    // Takes everything to the end of the file, so stray bytes after the last row would fail too.
    // Three pixels take 9 bytes at 24 bits and 3 at 8 bits, padded to 12 and 4.
    QCOMPARE(run.bmp.mid(int(h->pixelOffset)), pixels);
    QCOMPARE(quint32(run.bmp.size()), h->fileSize);
}

void PictureTest::grid2bmpRejectsMalformedGrid_data() {
    QTest::addColumn<QByteArray>("grid");
    QTest::addColumn<int>("line");
    const QByteArray header = "size 3 2\ndepth 24\ncolour a 1 2 3\ncolour b 4 5 6\npixels\n";  // lines 1..5
    QTest::newRow("row too narrow") << header + "aba\nba\n" << 7;
    QTest::newRow("row too wide") << header + "abab\nbab\n" << 6;
    // The space counts as a fourth character of the row, so trailing blanks are not trimmed away.
    QTest::newRow("trailing space") << header + "aba \nbab\n" << 6;
    QTest::newRow("too few rows") << header + "aba\n" << 7;
    QTest::newRow("too many rows") << header + "aba\nbab\naaa\n" << 8;
    QTest::newRow("unknown letter") << header + "aba\nbzb\n" << 7;
    QTest::newRow("unknown header line") << QByteArray("size 3 2\ndepth 24\ncolor a 1 2 3\npixels\naaa\naaa\n") << 3;
    QTest::newRow("colour out of range") << QByteArray("size 3 2\ndepth 24\ncolour a 1 2 256\npixels\naaa\naaa\n") << 3;
    QTest::newRow("letter twice") << QByteArray("size 3 2\ndepth 8\ncolour a 1 2 3\ncolour a 4 5 6\npixels\naaa\naaa\n")
                                  << 4;
    QTest::newRow("no depth") << QByteArray("size 3 2\ncolour a 1 2 3\npixels\naaa\naaa\n") << 3;
    QTest::newRow("depth 16") << QByteArray("size 3 2\ndepth 16\ncolour a 1 2 3\npixels\naaa\naaa\n") << 2;
}

// One line on stderr naming the grid and the line, a failing exit, and no picture.
void PictureTest::grid2bmpRejectsMalformedGrid() {
    QFETCH(QByteArray, grid);
    QFETCH(int, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ToolRun run = RunGrid2bmp(dir, grid);
    QVERIFY(run.finished);
    QVERIFY(run.exitCode != 0);
    // Ending in a newline and holding just one of them means the message is a single complete
    // line.
    QVERIFY2(run.stderrText.endsWith(QLatin1Char('\n')) && run.stderrText.count(QLatin1Char('\n')) == 1,
             qPrintable(run.stderrText));
    // The path must appear exactly as it was passed to the tool.
    const QString where = QStringLiteral("%1:%2: error: ").arg(run.gridPath).arg(line);
    QVERIFY2(run.stderrText.startsWith(where), qPrintable(run.stderrText));
    // The prefix and the closing newline alone come to where.size() + 1 characters, so anything
    // longer contains some text of explanation.
    QVERIFY(run.stderrText.size() > where.size() + 1);  // and says what is wrong
    QVERIFY(!run.bmpExists);
    // The grid has to be the only file left, which also rules out a temporary or half-written file
    // under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.grid")});
}

// Runs the tests under a QCoreApplication, with no display needed; QImage can load and read
// pictures without a GUI application.
QTEST_GUILESS_MAIN(PictureTest)
#include "test_picture_assets.moc"
