// SPDX-License-Identifier: MIT
#include "host/qt/startup/whole_scale.h"

#include <cmath>
#include <cstdio>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QtGlobal>

namespace host::qt {

namespace {

constexpr const char* kScaleFactor = "QT_SCALE_FACTOR";
constexpr const char* kScreenFactors = "QT_SCREEN_SCALE_FACTORS";
constexpr const char* kRoundingPolicy = "QT_SCALE_FACTOR_ROUNDING_POLICY";

void Say(const char* program, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program, line.c_str());
    std::fflush(stderr);
}

// One factor out of a setting: the whole version as text, or `instead`
// (empty: drop it) for one that is no factor, saying why in one line when
// it was not honoured as given.
QByteArray Settled(const char* program, int most, const char* setting, const QByteArray& value,
                   const QByteArray& instead = {}) {
    std::string note;
    const std::optional<int> whole = WholeScaleOf(value.toStdString(), most, &note);
    const std::string shown = std::string(setting) + "=" + value.toStdString();
    if (!whole) {
        Say(program, shown + " is not a scale factor; " +
                         (instead.isEmpty() ? std::string("left out") : "drawing at " + instead.toStdString()));
        return instead;
    }
    if (!note.empty()) Say(program, shown + " " + note + "; drawing at " + std::to_string(*whole));
    return QByteArray::number(*whole);
}

// QT_SCREEN_SCALE_FACTORS is a list, by position ("1.5;2") or by screen
// name ("DP-1=1.5;HDMI-1=2").
QByteArray SettledList(const char* program, int most, const QByteArray& list) {
    QList<QByteArray> kept;
    for (const QByteArray& entry : list.split(';')) {
        if (entry.trimmed().isEmpty()) continue;
        const qsizetype eq = entry.lastIndexOf('=');
        const QByteArray name = eq >= 0 ? entry.left(eq + 1) : QByteArray();
        // Dropping one of a list by position would hand the next screen's
        // factor to this one.
        const QByteArray whole = Settled(program, most, kScreenFactors, entry.mid(eq + 1), eq >= 0 ? "" : "1");
        if (!whole.isEmpty()) kept << name + whole;
    }
    return kept.join(';');
}

void Replace(const char* name, const QByteArray& value) {
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

}  // namespace

int MostScaleFor(const WindowSize& window) {
    // The frame is drawn by the desktop at its own size, whatever the scale.
    const int frameWidth = window.outerWidth - window.innerWidth;
    const int frameHeight = window.outerHeight - window.innerHeight;
    int most = 1;
    while (window.innerWidth > 0 && window.innerHeight > 0 &&
           (most + 1) * window.innerWidth + frameWidth <= kLargestScreenWidth &&
           (most + 1) * window.innerHeight + frameHeight <= kLargestScreenHeight)
        ++most;
    return most;
}

std::optional<int> WholeScaleOf(const std::string& text, int most, std::string* note) {
    bool ok = false;
    const double factor = QByteArray::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0) return std::nullopt;
    // floor(x + 0.5) rounds halves up; beyond the bound there is nothing to
    // round, and a huge value must not overflow an int on the way.
    if (factor >= most + 0.5) {
        if (note) *note = "is more than the program draws at";
        return most;
    }
    const int whole = static_cast<int>(std::floor(factor + 0.5));
    if (whole < 1) {
        if (note) *note = "is less than the program draws at";
        return 1;
    }
    return whole;
}

void KeepScaleWhole(const char* program, int most) {
    // The desktop's own factor: Qt rounds it, halves up, as long as no
    // setting of the same name tells it to keep fractions.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    qunsetenv(kRoundingPolicy);
    // These two Qt multiplies in as they are, whatever the rounding. Set to
    // nothing, they are as good as unset.
    if (const QByteArray factor = qgetenv(kScaleFactor); !factor.trimmed().isEmpty())
        Replace(kScaleFactor, Settled(program, most, kScaleFactor, factor));
    else
        qunsetenv(kScaleFactor);
    if (const QByteArray factors = qgetenv(kScreenFactors); !factors.trimmed().isEmpty())
        Replace(kScreenFactors, SettledList(program, most, factors));
    else
        qunsetenv(kScreenFactors);
}

bool ScaleFitsAScreen(const char* program, int most) {
    // The field opens on the primary screen; the others do not matter.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal factor = screen ? screen->devicePixelRatio() : 1;
    if (factor <= most) return true;
    Say(program, "a scale factor of " + QByteArray::number(factor).toStdString() +
                     " (the desktop's times QT_SCALE_FACTOR) is more than the " + std::to_string(most) +
                     " at which its window still fits on a screen");
    return false;
}

}  // namespace host::qt
