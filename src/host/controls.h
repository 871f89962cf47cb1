// SPDX-License-Identifier: MIT
#pragma once
// The lightweight controls a field holds. They carry only properties; the
// host decides when timers fire and the backend decides how things look.
#include <cstdint>
#include <functional>
#include <string>

#include "host/numbers.h"
#include "host/picture.h"

namespace host {

using Colour = std::uint32_t;  // 0x00BBGGRR

// A Single twips property: every write is held on the host's position grid.
class Twips {
public:
    Twips() = default;
    explicit Twips(double v) : held_(HoldOnGrid(v)) {}
    Twips& operator=(double v) {
        held_ = HoldOnGrid(v);
        return *this;
    }
    Twips& operator=(const Twips&) = default;
    operator Single() const { return held_; }
private:
    Single held_ = 0;
};

class PlayClock {
public:
    virtual ~PlayClock() = default;
    // Milliseconds of play: time spent while a message box waits is left out.
    virtual double PlayNowMs() const = 0;
};

class Image {
public:
    Twips Left, Top, Width, Height;
    bool Visible = true;

    const host::Picture& Picture() const { return picture_; }
    // The box takes the size of the new picture. An empty picture (one that
    // could not be loaded) leaves the image as it was.
    void SetPicture(const host::Picture& p) {
        if (p.IsEmpty()) return;
        picture_ = p;
        Width = p.widthPixels * kTwipsPerPixel;
        Height = p.heightPixels * kTwipsPerPixel;
    }
private:
    host::Picture picture_;
};

class Shape {
public:
    enum class Kind { Rectangle, Square };
    Twips Left, Top, Width, Height;
    bool Visible = true;
    Kind ShapeKind = Kind::Rectangle;
    Colour BorderColor = 0x00000000;
    Colour FillColor = 0x00000000;
    bool FillSolid = false;  // FillStyle 0; otherwise the inside is transparent
};

class Label {
public:
    Twips Left, Top, Width, Height;
    bool Visible = true;
    std::string Caption;
    Colour BackColor = 0x00000000;
    Colour ForeColor = 0x00000000;
};

class Timer {
public:
    explicit Timer(const PlayClock& clock) : Enabled(*this), clock_(clock) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Switching a timer on starts a full interval from now; switching it on
    // when it is already on changes nothing.
    class EnabledProperty {
    public:
        explicit EnabledProperty(Timer& t) : t_(t) {}
        EnabledProperty& operator=(bool on) {
            t_.SetEnabled(on);
            return *this;
        }
        EnabledProperty& operator=(const EnabledProperty& other) { return *this = bool(other); }
        operator bool() const { return t_.enabled_; }
    private:
        Timer& t_;
    } Enabled;

    int Interval = 0;  // milliseconds
    // What the timer does when it fires. The program sets it when it builds
    // the field; the host runs it as a handler, one at a time.
    std::function<void()> OnTimer;

    double DueMs() const { return dueMs_; }
    // The host moves the schedule on just before it runs the handler.
    void ScheduleNextAfter(double firedAtMs) { dueMs_ = firedAtMs + Interval; }

private:
    void SetEnabled(bool on) {
        if (on && !enabled_) dueMs_ = clock_.PlayNowMs() + Interval;
        enabled_ = on;
    }
    const PlayClock& clock_;
    bool enabled_ = false;
    double dueMs_ = 0;
};

}  // namespace host
