// SPDX-License-Identifier: MIT
#pragma once
// Reading the play field off a screenshot: where the man stands, which
// bins are out and which lane holds the open one, where the stars are, and
// what else is lit. All coordinates are in pixels of the field's inner area.
#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace harness {

// One of the game's windows as the desk describes it, in screenshot pixels
// (so the field readers read it the same on every desk); id is the desk's
// own handle for it. The window properties only an X desk has are left
// empty on a Wayland one.
struct DeskWindow {
    quint64 id = 0;
    QString title;   // _NET_WM_NAME, else WM_NAME; a Wayland window's title
    QString wmName;  // WM_NAME alone
    QRect inner;     // the client area, in screen coordinates
    QMargins frame;  // _NET_FRAME_EXTENTS: the window manager's frame
    bool viewable = false;
    QStringList types;                      // _NET_WM_WINDOW_TYPE
    bool transient = false;                 // WM_TRANSIENT_FOR is set
    std::optional<QSize> minSize, maxSize;  // WM_NORMAL_HINTS
    QStringList allowedActions;             // _NET_WM_ACTION_* without the prefix
    QStringList states;                     // _NET_WM_STATE_* without the prefix
    QList<quint32> motifHints;              // _MOTIF_WM_HINTS, five words, or empty
    QString xprop;                          // the raw answer, for messages

    QRect outer() const { return inner.marginsAdded(frame); }
    // A message box: a dialog, or a window that stands for another one.
    bool isBox() const { return transient || types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG")); }
    QString describe() const;
};

// The field as the screen shows it now, and what covers it.
struct FieldShot {
    QImage field;
    DeskWindow window;
    QList<QRect> covered;  // field coordinates hidden by the boxes
};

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
QImage FieldOf(const QImage& screen, const DeskWindow& field);
// `field` off the screens `screen` takes, once two in a row agree (a
// screen read while the desk draws may catch a drawing half done), after
// twenty at the most; nullopt, with *error from `screen`, when one could
// not be taken.
std::optional<QImage> SteadyField(const std::function<QImage(QString*)>& screen, const DeskWindow& field,
                                  QString* error);
// The parts of the field that other windows (frames included, and as far
// as `shadow` past them where the window manager draws shadows) cover.
QList<QRect> CoveredBy(const DeskWindow& field, const QList<DeskWindow>& others, const QMargins& shadow = {});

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

// ---- looking until the screen shows it ----
// Waits until a fresh shot of the field, taken by `shoot`, satisfies
// `condition`; each kind of desk shoots its own way.
bool WaitForShotBy(const std::function<bool(FieldShot*, QString*)>& shoot,
                   const std::function<bool(const FieldShot&)>& condition, int timeoutMs, FieldShot* last,
                   QString* error);
// Waits until the shots show the man where a round starts, man.bmp exact
// with `scale` screen pixels a picture pixel; *last gets the last shot.
bool WaitForManExactAtStart(const std::function<bool(FieldShot*, QString*)>& shoot, const Pictures& pictures, int scale,
                            int timeoutMs, FieldShot* last, QString* error);

// Whether a box's face looks drawn: a light face with some dark writing on
// it, not a blank or black rectangle.
bool LooksLikeABox(const QImage& face, QString* why);

// Presses `key` until `gone` holds, once more if the first press found the
// box not yet ready for keys.
bool PressUntilGone(const std::function<bool(const QString& key, QString* why)>& press,
                    const std::function<bool()>& gone, const QString& key, const QString& boxDescription,
                    QString* error);

// What of the field's edges is not the pause cover's pink, and what of its
// inside (the man aside) is not black, where nothing covers it; empty when
// the shot shows the cover whole.
QString PauseCoverFaults(const FieldShot& shot, const QRect& manBox);

// The man where a round starts: in the middle lane at the top.
bool ManAtStart(const FieldShot& shot, const Pictures& pictures, const QString& picture, QString* why);

}  // namespace harness
