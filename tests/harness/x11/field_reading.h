// SPDX-License-Identifier: MIT
#pragma once
// Reading the play field off a screenshot: where the man stands, which
// bins are out and which lane holds the open one, where the stars are, and
// what else is lit. All coordinates are in pixels of the field's inner area.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

#include "harness/x11/x_session.h"

namespace x11test {

namespace layout {
inline constexpr int kWidth = 312, kHeight = 475;
inline constexpr std::array<int, 3> kLaneLeft{21, 121, 221};
inline constexpr int kMiddleLane = 1;
inline constexpr int kManTop = 56, kLandingTop = 296, kSunkTop = 329;
inline constexpr QSize kManSize{69, 110};
inline constexpr int kOpenBinTop = 400, kClosedBinTop = 344;
inline constexpr std::array<int, 10> kStarLeft{8, 40, 72, 103, 135, 167, 199, 231, 262, 294};
inline constexpr int kStarSide = 9;
inline constexpr QRect kLabel{216, 16, 81, 17};
inline const QRgb kLightPink = qRgb(255, 192, 192);
inline const QRgb kWhite = qRgb(255, 255, 255);

// The lane whose left edge is `left`, or -1.
int LaneAt(int left);
QString LaneName(int lane);
}  // namespace layout

// The design's pictures, and the lost-round pictures.
struct Pictures {
    QImage man, openBin, closedBin, dancing, dancing2;
    // Reads man.bmp, open_bin.bmp, closed_bin.bmp, dancing.bmp, dancing2.bmp.
    bool Load(const QString& dir, QString* error);
};

// The part of a screenshot inside the window's client area.
QImage FieldOf(const QImage& screen, const WindowInfo& field);
// The parts of the field that other windows (frames included, and as far
// as `shadow` past them where the window manager draws shadows) cover.
QList<QRect> CoveredBy(const WindowInfo& field, const QList<WindowInfo>& others, const QMargins& shadow = {});

bool Inside(const QList<QRect>& rects, int x, int y);

// How many of the picture's pixels differ from the field with the picture's
// top-left at `at`, each picture pixel a scale x scale block. Pixels in
// `skip` or outside the field are not compared; *compared counts the others.
int Mismatches(const QImage& field, const QImage& picture, QPoint at, const QList<QRect>& skip = {}, int scale = 1,
               int* compared = nullptr);
// Where the picture shows exactly (at least half of it compared), if anywhere.
std::optional<QPoint> Find(const QImage& field, const QImage& picture, const QList<QRect>& skip = {}, int scale = 1);

// Which of the man's pictures shows where.
struct ManSighting {
    QString picture;  // "man", "dancing", "dancing2"
    QRect box;
};
std::optional<ManSighting> FindMan(const QImage& field, const Pictures& pictures, const QList<QRect>& skip = {});

// ---- the stars ----
struct Star {
    bool seen = false;       // some of it shows
    std::optional<int> top;  // when the visible part pins down its height
    bool outlined = false;   // a 7 x 7 white inside a black 1-pixel outline (else all 9 x 9 white)
};
struct Sky {
    std::array<Star, 10> stars;
    QStringList problems;  // white where no star of its column could be
    int Seen() const;
};
// Every white pixel outside `inFront` must belong to a star square in one
// of the ten columns, drawn whole where nothing covers it.
Sky ReadStars(const QImage& field, const QList<QRect>& inFront);
// The squares the sky's stars take, for leaving them out of other checks.
QList<QRect> StarBoxes(const Sky& sky);

// ---- the bins ----
enum class Bin { None, Open, Closed, Unclear };
struct Bins {
    std::array<Bin, 3> lane{Bin::Unclear, Bin::Unclear, Bin::Unclear};
    // One open bin and two closed ones, one in each lane.
    bool Dealt() const;
    bool NoneOut() const;
    int OpenLane() const;
    QString describe() const;
};
Bins ReadBins(const QImage& field, const Pictures& pictures, const QList<QRect>& skip = {}, int scale = 1);
QList<QRect> BinBoxes(const Bins& bins);

// ---- everything else ----
// Pixels that are not black outside `allowed`; the first few for messages.
struct Stray {
    int count = 0;
    QString sample;
};
Stray StrayPixels(const QImage& field, const QList<QRect>& allowed);

// Saves an image next to the test's output for a person to look at later.
QString SaveForLater(const QImage& image, const QString& name);

}  // namespace x11test
