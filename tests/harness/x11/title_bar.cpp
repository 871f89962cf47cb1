// SPDX-License-Identifier: MIT
#include "harness/x11/title_bar.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace harness {

namespace {

// Themes shade their bars top to bottom, so each row has a background of
// its own: its commonest colour.
QRgb Background(const QImage& screen, int y, int left, int right) {
    QHash<QRgb, int> count;
    QRgb best = 0;
    int most = 0;
    for (int x = left; x <= right; ++x) {
        // The alpha byte is forced to opaque so that colours differing in nothing else count as
        // one, and so that the result compares with the pixels ReadTitleBar masks the same way.
        const QRgb c = screen.pixel(x, y) | 0xff000000u;
        // On a tie the colour that reached the count first, going from the left, stays.
        if (++count[c] > most) most = count[c], best = c;
    }
    return best;
}

// Clearly apart from the background, not a letter's smoothed rim.
bool Drawn(QRgb c, QRgb background) {
    // The three channel differences are added up: a grey 32 levels away sums to 96 and is still
    // background, one 33 levels away sums to 99 and is drawn.
    return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
               std::abs(qBlue(c) - qBlue(background)) >
           96;
}

}  // namespace

std::optional<InkRun> TitleBar::Title() const {
    std::optional<InkRun> widest;
    // Of equally wide stretches the leftmost wins; with no stretches the result is empty, and the
    // button methods then return 0.
    for (const InkRun& r : runs)
        if (!widest || r.width > widest->width) widest = r;
    return widest;
}

int TitleBar::ButtonsRightOfTitle(int minWidth) const {
    const std::optional<InkRun> title = Title();
    if (!title) return 0;
    // Stretches left of the title, such as an icon, are not counted.
    int n = 0;
    for (const InkRun& r : runs)
        if (r.left > title->right() && r.width >= minWidth) ++n;
    return n;
}

int TitleBar::ButtonAreaWidth(int minWidth) const {
    const std::optional<InkRun> title = Title();
    if (!title) return 0;
    int left = -1, right = -1;
    for (const InkRun& r : runs) {
        // Unlike ButtonsRightOfTitle, this also drops a stretch that begins past the client's last
        // column, where the frame's edge is.
        if (r.left <= title->right() || r.width < minWidth || r.left > innerRight) continue;
        // The runs are ordered left to right, so the first one kept sets the left end and the last
        // one the right.
        if (left < 0) left = r.left;
        // With innerRight 500, a button at 480 that merges with the edge and ends at 504 is cut to
        // 500, giving a width of 21.
        right = std::min(r.right(), innerRight);
    }
    return left < 0 ? 0 : right - left + 1;
}

QString TitleBar::describe() const {
    QStringList parts;
    for (const InkRun& r : runs) parts << QStringLiteral("%1+%2").arg(r.left).arg(r.width);
    return QStringLiteral("drawn at x=") + parts.join(QStringLiteral(", ")) +
           QStringLiteral(" (the client's last column %1, buttons %2 wide)").arg(innerRight).arg(ButtonAreaWidth()) +
           (problem.isEmpty() ? QString() : QStringLiteral(" (") + problem + QLatin1Char(')'));
}

TitleBar ReadTitleBar(const QImage& screen, const DeskWindow& window) {
    TitleBar bar;
    bar.innerRight = window.inner.right();
    const QRect outer = window.outer();
    // Between the frame's outer edge and the client, less the bevel rows.
    const int top = outer.top() + 2, bottom = window.inner.top() - 3;
    // A window hanging over the side of the screen is read for the columns that show. Above or
    // below the screen there is no such clipping: the check that follows refuses the bar.
    const int left = std::max(outer.left(), 0), right = std::min(outer.right(), screen.width() - 1);
    if (bottom - top < 4 || top < 0 || bottom >= screen.height() || right - left < 20) {
        bar.problem = QStringLiteral("no title bar on screen for ") + window.describe();
        return bar;
    }
    // One flag a column, index 0 standing for screen x `left`; ink in a single row is enough to
    // set it.
    QList<bool> inked(right - left + 1, false);
    for (int y = top; y <= bottom; ++y) {
        const QRgb background = Background(screen, y, left, right);
        for (int x = left; x <= right; ++x)
            if (Drawn(screen.pixel(x, y) | 0xff000000u, background)) inked[x - left] = true;
    }
    constexpr int kBridged = 3;  // between letters, never between buttons
    for (int i = 0; i < inked.size(); ++i) {
        if (!inked[i]) continue;
        // The gap counts the empty columns in between: after a run ending at 110, ink at 114
        // leaves 3 and extends the run, ink at 115 leaves 4 and starts a new one. Neighbouring
        // columns have a gap of 0 and join the same way.
        if (!bar.runs.isEmpty() && left + i - bar.runs.last().right() - 1 <= kBridged)
            bar.runs.last().width = left + i - bar.runs.last().left + 1;
        else
            bar.runs.append({left + i, 1});
    }
    return bar;
}

}  // namespace harness
