// SPDX-License-Identifier: MIT
#include "harness/field.h"

#include <QDir>
#include <QSet>

#include <algorithm>

#include "harness/tools.h"

namespace harness {

namespace layout {
// Reads a captured field by comparing its pixels with the game's pictures and layout. FieldOf cuts
// the field out of a screen, and Mismatches is the comparison behind Find, FindMan, ReadBins and
// WaitForManExactAtStart. Rectangles that hide part of the field travel along in field
// coordinates, and pixels under them are left out, so a caller of Mismatches must also look at how
// many were compared. ReadStars and ReadBins turn pixels into small structs, while the waiting
// helpers repeat a shot or a key press until a condition holds or their tries or time run out.
int LaneAt(int left) {
    for (int i = 0; i < 3; ++i)
        if (kLaneLeft[i] == left) return i;
    return -1;
}
QString LaneName(int lane) {
    switch (lane) {
    case 0: return QStringLiteral("left");
    case 1: return QStringLiteral("middle");
    case 2: return QStringLiteral("right");
    default: return QStringLiteral("no lane");
    }
}
}  // namespace layout

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

// Reads the scan line directly, so the image must hold 32 bits a pixel and (x, y) must lie inside
// it; callers check the bounds first. The alpha byte is forced to 255 so that a pixel compares
// equal to a qRgb value whatever that byte held.
QRgb Pixel(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xff000000u;
}

QString Hex(QRgb c) { return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); }

// The conversion to RGB32 is what lets Pixel read a picture stored in another format, such as one
// with a palette. On failure *out keeps its old value and *error is written, so error must not be
// null.
bool LoadPicture(const QString& path, QImage* out, QString* error) {
    QImage image(path);
    if (image.isNull()) {
        *error = QStringLiteral("cannot read the picture ") + path;
        return false;
    }
    *out = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

}  // namespace

// Stops at the first picture that cannot be read: *error names that one, and the pictures after it
// are left as they were.
bool Pictures::Load(const QString& dir, QString* error) {
    return LoadPicture(dir + QStringLiteral("/man.bmp"), &man, error) &&
           LoadPicture(dir + QStringLiteral("/open_bin.bmp"), &openBin, error) &&
           LoadPicture(dir + QStringLiteral("/closed_bin.bmp"), &closedBin, error) &&
           LoadPicture(dir + QStringLiteral("/dancing.bmp"), &dancing, error) &&
           LoadPicture(dir + QStringLiteral("/dancing2.bmp"), &dancing2, error);
}

// Shoots until two shots in a row give the same field, which keeps a half-drawn frame from being
// read. After 20 shots with no such pair the last one is returned; an empty result means that a
// shot came back null.
std::optional<QImage> SteadyField(const std::function<QImage(QString*)>& screen, const DeskWindow& field,
                                  QString* error) {
    QImage before;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QImage whole = screen(error);
        if (whole.isNull()) return std::nullopt;
        QImage now = FieldOf(whole, field);
        if (now == before) break;
        before = std::move(now);
    }
    return before;
}

// A part of the field that lies off the screen is filled in by QImage::copy, so the result keeps
// the field's size and its coordinates still count from the field's top left corner.
QImage FieldOf(const QImage& screen, const DeskWindow& field) {
    return screen.copy(field.inner).convertToFormat(QImage::Format_RGB32);
}

QList<QRect> CoveredBy(const DeskWindow& field, const QList<DeskWindow>& others, const QMargins& shadow) {
    QList<QRect> covered;
    for (const DeskWindow& w : others) {
        // One pixel more than the window and its shadow is taken on each side. With no shadow, a
        // window at (150,120) of 50x30 over a field at (100,100) becomes (149,119) of 52x32, and
        // is stored as (49,19) of 52x32 in field coordinates.
        const QRect over = w.outer().marginsAdded(shadow).adjusted(-1, -1, 1, 1).intersected(field.inner);
        if (!over.isEmpty()) covered << over.translated(-field.inner.topLeft());
    }
    return covered;
}

bool Inside(const QList<QRect>& rects, int x, int y) {
    for (const QRect& r : rects)
        if (r.contains(x, y)) return true;
    return false;
}

// Each picture pixel stands for a block of scale x scale device pixels. At scale 2 with `at`
// (10,20), picture pixel (3,1) is checked at x 16 to 17 and y 22 to 23. One wrong device pixel
// makes the whole block count as one mismatch, and a block wholly hidden or off the field is not
// counted in *compared. A result of 0 therefore proves nothing when *compared is 0.
int Mismatches(const QImage& field, const QImage& picture, QPoint at, const QList<QRect>& skip, int scale,
               int* compared) {
    int wrong = 0, looked = 0;
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb want = Pixel(picture, px, py);
            bool differs = false, seen = false;
            for (int dy = 0; dy < scale; ++dy) {
                const int y = at.y() + py * scale + dy;
                if (y < 0 || y >= field.height()) continue;
                for (int dx = 0; dx < scale; ++dx) {
                    const int x = at.x() + px * scale + dx;
                    if (x < 0 || x >= field.width() || Inside(skip, x, y)) continue;
                    seen = true;
                    if (Pixel(field, x, y) != want) differs = true;
                }
            }
            looked += seen;
            wrong += differs;
        }
    }
    if (compared) *compared = looked;
    return wrong;
}

// Tries places row by row from the top and returns the first that fits. A place may run over the
// right or bottom edge of the field, but never starts left of it or above it.
std::optional<QPoint> Find(const QImage& field, const QImage& picture, const QList<QRect>& skip, int scale) {
    // A handful of the picture's pixels first, so most places fail at once.
    QList<QPoint> probes;
    // A grid of 5 x 5 points that takes in the corners: for a picture 69 wide the columns are 0,
    // 17, 34, 51 and 68.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) probes << QPoint(i * (picture.width() - 1) / 4, j * (picture.height() - 1) / 4);
    const int area = picture.width() * picture.height();
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) {
            bool plausible = true;
            for (const QPoint& p : probes) {
                const int fx = x + p.x() * scale, fy = y + p.y() * scale;
                // A probe that is hidden or off the field says nothing either way, so the place
                // stays plausible and the full comparison decides.
                if (fx >= field.width() || fy >= field.height() || Inside(skip, fx, fy)) continue;
                if (Pixel(field, fx, fy) != Pixel(picture, p.x(), p.y())) {
                    plausible = false;
                    break;
                }
            }
            if (!plausible) continue;
            int compared = 0;
            // A wholly hidden place has no mismatches either, so at least half of the picture must
            // have been visible for a match.
            if (Mismatches(field, picture, {x, y}, skip, scale, &compared) == 0 && compared * 2 >= area)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// The pictures are tried in this order and the first that fits wins, which matters when the
// visible part would suit more than one. The box has the picture's own size, so it is meant for a
// field at one device pixel per picture pixel.
std::optional<ManSighting> FindMan(const QImage& field, const Pictures& pictures, const QList<QRect>& skip) {
    const std::pair<const char*, const QImage*> candidates[] = {
        {"man", &pictures.man}, {"dancing", &pictures.dancing}, {"dancing2", &pictures.dancing2}};
    for (const auto& [name, picture] : candidates) {
        if (auto at = Find(field, *picture, skip))
            return ManSighting{QString::fromLatin1(name), QRect(*at, picture->size())};
    }
    return std::nullopt;
}

// ---- the stars ----

int Sky::Seen() const {
    return int(std::count_if(stars.begin(), stars.end(), [](const Star& s) { return s.seen; }));
}

// Works in two passes: first the white pixels of each star column are gathered into one bounding
// rectangle, then each rectangle is tested against the squares that could have produced it. White
// that fits no column or no square goes into sky.problems, while a column with no visible white is
// simply not seen.
Sky ReadStars(const QImage& field, const QList<QRect>& inFront) {
    using namespace layout;
    Sky sky;
    auto lit = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < field.width() && y < field.height() && !Inside(inFront, x, y) &&
               Pixel(field, x, y) == kWhite;
    };
    // A column's band reaches a little past its square, so a star drawn a
    // pixel off its column is caught rather than taken for a stray.
    auto bandOf = [&](int x) {
        for (int i = 0; i < 10; ++i)
            if (x >= kStarLeft[i] - 2 && x < kStarLeft[i] + kStarSide + 2) return i;
        return -1;
    };
    // Uniting an empty rectangle with a pixel gives that pixel, so each entry grows from nothing
    // to the bounds of its column's white.
    std::array<QRect, 10> lighted{};
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) {
            if (!lit(x, y)) continue;
            const int band = bandOf(x);
            if (band < 0) {
                // Only the first few strays are written down, so a field full of white does not
                // flood the message.
                if (sky.problems.size() < 5)
                    sky.problems << QStringLiteral("white at (%1,%2), in no star's column").arg(x).arg(y);
                continue;
            }
            lighted[band] |= QRect(x, y, 1, 1);
        }
    }
    for (int i = 0; i < 10; ++i) {
        const QRect b = lighted[i];
        if (b.isEmpty()) continue;
        const int x0 = kStarLeft[i];
        QSet<int> tops;
        bool anyOutlined = false, anyWhole = false;
        // A star may be a whole white square or an outlined one, whose white part is smaller by
        // one pixel on each side; both forms are tried because a partly hidden star can fit
        // either.
        for (const bool outlined : {false, true}) {
            const int side = outlined ? kStarSide - 2 : kStarSide;
            const int off = outlined ? 1 : 0;
            const QRect columnPart(x0 + off, b.top(), side, 1);
            // White wider than this form allows rules the form out. When both are ruled out, no
            // top is found and the column is reported as a problem.
            if (b.left() < columnPart.left() || b.right() > columnPart.right()) continue;
            // Runs over the tops whose white square would cover all the white seen. For a whole
            // square of side 10 with white in rows 50 to 56, t goes from 47 to 50; with rows 50 to
            // 59 only 50 is left, and with white taller than the side the loop does not run.
            for (int t = b.bottom() - (side - 1) - off; t <= b.top() - off; ++t) {
                if (t < -1 || t > kHeight) continue;
                const QRect white(x0 + off, t + off, side, side);
                bool full = true;
                for (int y = white.top(); y <= white.bottom() && full; ++y)
                    for (int x = white.left(); x <= white.right() && full; ++x) {
                        // Pixels off the field or behind something in front cannot disprove a
                        // square, so only visible ones have to be white.
                        if (x < 0 || y < 0 || x >= field.width() || y >= field.height() || Inside(inFront, x, y))
                            continue;
                        if (Pixel(field, x, y) != kWhite) full = false;
                    }
                if (!full) continue;
                // A set, so a top that fits in both forms is still one height.
                tops.insert(t);
                (outlined ? anyOutlined : anyWhole) = true;
            }
        }
        if (tops.isEmpty()) {
            sky.problems << QStringLiteral("column %1 (x=%2): white in %3x%4+%5+%6 is no star square")
                                .arg(i)
                                .arg(x0)
                                .arg(b.width())
                                .arg(b.height())
                                .arg(b.x())
                                .arg(b.y());
            continue;
        }
        Star& s = sky.stars[i];
        s.seen = true;
        // Several possible tops mean that the visible part does not settle the height, so top
        // stays unset and StarBoxes allows the whole column.
        if (tops.size() == 1) s.top = *tops.begin();
        // A star is called outlined only when no whole square fits as well.
        s.outlined = anyOutlined && !anyWhole;
    }
    return sky;
}

QList<QRect> StarBoxes(const Sky& sky) {
    QList<QRect> boxes;
    for (int i = 0; i < 10; ++i) {
        const Star& s = sky.stars[i];
        if (!s.seen) continue;
        // A star whose height the visible part leaves open may be anywhere in its column.
        boxes << (s.top ? QRect(layout::kStarLeft[i], *s.top, layout::kStarSide, layout::kStarSide)
                        : QRect(layout::kStarLeft[i], 0, layout::kStarSide, layout::kHeight));
    }
    return boxes;
}

// ---- the bins ----

bool Bins::Dealt() const {
    // One open and two closed bins fill the three lanes, so a lane that is empty or unclear makes
    // this false.
    return std::count(lane.begin(), lane.end(), Bin::Open) == 1 &&
           std::count(lane.begin(), lane.end(), Bin::Closed) == 2;
}
// An unclear lane is not an empty one, so this and Dealt can both be false, for instance while a
// bin is partly drawn.
bool Bins::NoneOut() const {
    return std::all_of(lane.begin(), lane.end(), [](Bin b) { return b == Bin::None; });
}
// Gives the leftmost open lane without asking for a full deal; Dealt tells whether the other two
// are closed.
int Bins::OpenLane() const {
    for (int i = 0; i < 3; ++i)
        if (lane[i] == Bin::Open) return i;
    return -1;
}
QString Bins::describe() const {
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        const char* what = lane[i] == Bin::Open     ? "open"
                           : lane[i] == Bin::Closed ? "closed"
                           : lane[i] == Bin::None   ? "none"
                                                    : "unclear";
        parts << layout::LaneName(i) + QStringLiteral(": ") + QString::fromLatin1(what);
    }
    return parts.join(QStringLiteral(", "));
}

// Tries each lane for an exact open bin, then an exact closed one, each at its own height, and
// falls back on colours only when neither fits. The positions are multiplied by scale, so the
// field is read in device pixels, and skip must be in device pixels too.
Bins ReadBins(const QImage& field, const Pictures& pictures, const QList<QRect>& skip, int scale) {
    using namespace layout;
    // The bins' own colours, black and white aside: a lane showing none of
    // them has no bin in it.
    QSet<QRgb> binColours;
    for (const QImage* picture : {&pictures.openBin, &pictures.closedBin})
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) binColours.insert(Pixel(*picture, x, y));
    // The empty field is black and the stars are white, so leaving these two in would make a lane
    // without a bin look coloured.
    binColours.remove(kBlack);
    binColours.remove(kWhite);

    Bins bins;
    for (int l = 0; l < 3; ++l) {
        const int x = kLaneLeft[l] * scale;
        int compared = 0;
        const int openArea = pictures.openBin.width() * pictures.openBin.height();
        const int closedArea = pictures.closedBin.width() * pictures.closedBin.height();
        // As in Find, half of the picture must be visible, or a lane hidden by a box would pass as
        // an open bin.
        if (Mismatches(field, pictures.openBin, {x, kOpenBinTop * scale}, skip, scale, &compared) == 0 &&
            compared * 2 >= openArea) {
            bins.lane[l] = Bin::Open;
            continue;
        }
        if (Mismatches(field, pictures.closedBin, {x, kClosedBinTop * scale}, skip, scale, &compared) == 0 &&
            compared * 2 >= closedArea) {
            bins.lane[l] = Bin::Closed;
            continue;
        }
        // Clipped to the field because Pixel does not check its coordinates; if nothing is left,
        // the loops below do not run.
        const QRect area =
            QRect(x, kClosedBinTop * scale, pictures.closedBin.width() * scale, pictures.closedBin.height() * scale)
                .intersected(field.rect());
        bool coloured = false;
        for (int y = area.top(); y <= area.bottom() && !coloured; ++y)
            for (int px = area.left(); px <= area.right() && !coloured; ++px)
                if (!Inside(skip, px, y) && binColours.contains(Pixel(field, px, y))) coloured = true;
        // Unclear stands for bin colours that match neither picture in place, such as a bin in
        // part drawn or more than half hidden.
        bins.lane[l] = coloured ? Bin::Unclear : Bin::None;
    }
    return bins;
}

// The sizes are fixed here and no scale is applied, so the boxes suit an unscaled field and must
// be kept in step with the bin pictures. Lanes that are empty or unclear give no box.
QList<QRect> BinBoxes(const Bins& bins) {
    using namespace layout;
    QList<QRect> boxes;
    for (int l = 0; l < 3; ++l) {
        if (bins.lane[l] == Bin::Open) boxes << QRect(kLaneLeft[l], kOpenBinTop, 69, 55);
        if (bins.lane[l] == Bin::Closed) boxes << QRect(kLaneLeft[l], kClosedBinTop, 69, 112);
    }
    return boxes;
}

// Counts each pixel that is neither black nor inside an allowed rectangle, but describes only the
// first five, in reading order from the top.
Stray StrayPixels(const QImage& field, const QList<QRect>& allowed) {
    Stray s;
    QStringList sample;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            if (Inside(allowed, x, y)) continue;
            const QRgb c = Pixel(field, x, y);
            if (c == kBlack) continue;
            if (++s.count <= 5) sample << QStringLiteral("%1 at (%2,%3)").arg(Hex(c)).arg(x).arg(y);
        }
    s.sample = sample.join(QStringLiteral(", "));
    return s;
}

// Writes below the current working directory, and a picture saved earlier under the same name is
// replaced.
QString SaveForLater(const QImage& image, const QString& name) {
    QDir dir(QDir::current());
    dir.mkpath(QStringLiteral("x11-screens"));
    const QString path = dir.filePath(QStringLiteral("x11-screens/") + name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

// The size and place follow the usual X geometry form: id 26 with an inner rectangle of 400x300 at
// (10,20) reads as window 0x1a, the title, then 400x300+10+20.
QString DeskWindow::describe() const {
    return QStringLiteral("window 0x%1 \"%2\" %3x%4+%5+%6%7%8")
        .arg(id, 0, 16)
        .arg(title)
        .arg(inner.width())
        .arg(inner.height())
        .arg(inner.x())
        .arg(inner.y())
        .arg(viewable ? QString() : QStringLiteral(" (not viewable)"))
        .arg(isBox() ? QStringLiteral(" (a box)") : QString());
}

// A shot that fails does not end the wait; the next poll tries again. *last takes each shot that
// succeeds before the condition is tested, so after a timeout it still holds the latest one for
// the caller to examine, and it must not be null.
bool WaitForShotBy(const std::function<bool(FieldShot*, QString*)>& shoot,
                   const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                   QString* error) {
    QString why;
    const bool held = WaitFor(
        [&] {
            FieldShot shot;
            if (!shoot(&shot, &why)) return false;
            *last = shot;
            return condition(shot);
        },
        timeoutMs, 5);
    // A reason left by a failed shot says more than the bare timeout, so it is preferred.
    if (!held && error)
        *error = why.isEmpty() ? QStringLiteral("the screen did not show it within %1 ms").arg(timeoutMs) : why;
    return held;
}

bool WaitForManExactAtStart(const std::function<bool(FieldShot*, QString*)>& shoot, const Pictures& pictures, int scale,
                            int timeoutMs, FieldShot* last, QString* error) {
    const QPoint at(layout::kLaneLeft[layout::kMiddleLane] * scale, layout::kManTop * scale);
    const int whole = pictures.man.width() * pictures.man.height();
    // The -1 survives only if no shot was ever compared, which sets that case apart in the message
    // from a picture that differs.
    int mismatches = -1, compared = 0;
    const bool shown = WaitForShotBy(
        shoot,
        [&](const FieldShot& shot) {
            mismatches = Mismatches(shot.field, pictures.man, at, {}, scale, &compared);
            // Nothing is skipped here, so the man must be wholly inside the field and exact in
            // each pixel; half a picture, enough for Find, is not enough.
            return mismatches == 0 && compared == whole;
        },
        timeoutMs, last, error);
    if (!shown && error)
        *error += QStringLiteral(": the man's picture, %1 x %1 a pixel, differs in %2 of %3 pixels at (%4,%5)")
                      .arg(scale)
                      .arg(mismatches)
                      .arg(compared)
                      .arg(at.x())
                      .arg(at.y());
    return shown;
}

bool LooksLikeABox(const QImage& face, QString* why) {
    int light = 0, dark = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const int grey = qGray(face.pixel(x, y));
            // Greys from 100 to 199 count as neither light nor dark, which keeps the smoothed
            // edges of letters out of both sums.
            light += grey >= 200;
            dark += grey < 100;
        }
    const int all = face.width() * face.height();
    // At least half the face must be light and 30 pixels dark: a face of 200x100 needs 10000 light
    // ones. A blank face fails for want of writing, and an empty image fails on its size.
    if (all > 0 && light * 2 >= all && dark >= 30) return true;
    if (why) *why = QStringLiteral("the box shows %1 light and %2 dark pixels of %3").arg(light).arg(dark).arg(all);
    return false;
}

// Presses at most twice, waiting up to 6 seconds after each press that went through, so a single
// lost key does not fail the test. Success is told by the result alone, since *error may still
// hold the reason of a first press that failed.
bool PressUntilGone(const std::function<bool(const QString& key, QString* why)>& press,
                    const std::function<bool()>& gone, const QString& key, const QString& boxDescription,
                    QString* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString why;
        if (!press(key, &why)) {
            // The box may have closed before the key could be sent; that is the outcome wanted, so
            // the failed press does not matter.
            if (gone()) return true;
            if (error) *error = why;
            continue;
        }
        if (WaitFor(gone, 6000)) return true;
    }
    // Written only when *error is empty, so that a reason given by press is kept; the caller
    // should therefore pass an empty string.
    if (error && error->isEmpty()) *error = QStringLiteral("the box stayed up after %1: ").arg(key) + boxDescription;
    return false;
}

// Expects a black field with an edge of light pink one pixel wide, apart from the man's box and
// whatever is covered. An empty string means no fault was found, and at most five faults are
// listed.
QString PauseCoverFaults(const FieldShot& s, const QRect& manBox) {
    QStringList faults;
    const QImage& f = s.field;
    for (int y = 0; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x) {
            if (Inside(s.covered, x, y) || manBox.contains(x, y)) continue;
            const bool edge = x == 0 || y == 0 || x == f.width() - 1 || y == f.height() - 1;
            const QRgb c = f.pixel(x, y) | 0xff000000u;
            const QRgb want = edge ? layout::kLightPink : qRgb(0, 0, 0);
            if (c != want && faults.size() < 5)
                faults
                    << QStringLiteral("(%1,%2,%3) at (%4,%5)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(x).arg(y);
        }
    return faults.join(QStringLiteral(", "));
}

// The name must be one of those FindMan gives, and the place must be exact. Since FindMan leaves
// out covered pixels, the man may be up to half hidden and still pass, unlike in
// WaitForManExactAtStart.
bool ManAtStart(const FieldShot& shot, const Pictures& pictures, const QString& picture, QString* why) {
    const auto man = FindMan(shot.field, pictures, shot.covered);
    const QPoint want(layout::kLaneLeft[layout::kMiddleLane], layout::kManTop);
    if (man && man->picture == picture && man->box.topLeft() == want) return true;
    if (why) {
        *why = man ? QStringLiteral("the man shows %1 at (%2,%3)").arg(man->picture).arg(man->box.x()).arg(man->box.y())
                   : QStringLiteral("no picture of the man shows on the field");
        *why += QStringLiteral("; expected %1 at (%2,%3)").arg(picture).arg(want.x()).arg(want.y());
    }
    return false;
}

}  // namespace harness
