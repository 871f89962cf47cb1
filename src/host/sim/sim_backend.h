// SPDX-License-Identifier: MIT
#pragma once
// A backend with no display: a virtual clock that the caller advances,
// message boxes answered from a script (every box is logged), random draws
// scripted or seeded, and picture files, the program's own ones too,
// checked as the real backend checks them but kept for their size only
// (once each: the files do not change under a running program).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/backend.h"
#include "host/host_events.h"
#include "host/random_source.h"

namespace host::sim {

class SimBackend final : public Backend {
public:
    struct ShownBox {
        MessageBoxRequest request;
        BoxAnswer answer;
        double playMs;      // the play clock when it was shown
        bool fieldVisible;  // whether a field was on screen behind it
    };

    SimBackend();

    // The host to drive (it attaches itself); the sim keeps no other tie to it.
    void Attach(HostEvents* host) override { host_ = host; }

    // ---- the virtual clock ----
    // Runs every timer that falls due in the next `ms` of play, in order.
    void Advance(double ms);
    // Advances until `done` holds or `limitMs` of play has passed; true if it held.
    bool AdvanceUntil(const std::function<bool()>& done, double limitMs);
    // Plays on until a field is loaded again (the next round's, after a
    // landing) or the program ends; false if neither came within `limitMs`.
    bool AdvanceToNextLoad(double limitMs);
    double NowMs() const { return nowMs_; }
    // Time that passes inside a handler, with no timer run meanwhile.
    void Spend(double ms) { nowMs_ += ms; }

    // ---- message boxes ----
    // Scripted answers are used first, in order; then `answerer`, if set.
    // A box with nothing to answer it is a fault of the test: it throws.
    void ScriptAnswers(std::initializer_list<BoxAnswer> answers);
    std::function<BoxAnswer(const MessageBoxRequest&)> answerer;
    double boxWaitMs = 0;  // how long the player takes over each box
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    void ClearBoxes() { boxes_.clear(); }
    std::function<void(const MessageBoxRequest&)> onBox;  // a peek while the box waits

    // ---- random numbers ----
    void ScriptDraws(std::initializer_list<Single> draws);
    void Seed(std::uint64_t seed) {
        baseSeed_ = seed;
        random_.Seed(seed);
    }
    std::uint64_t DrawsTaken() const { return drawsTaken_; }
    int Reseeds() const { return reseeds_; }

    // ---- the world ----
    Single screenWidthTwips = 1920 * 15;
    Single screenHeightTwips = 1080 * 15;
    std::string appPath = ".";
    double reachesScreenAfterMs = 0;  // how long a shown field's window takes to come up
    // Where the program's own pictures are, as built files named as the
    // design names them.
    std::string designPictureFolder = ".";
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int Loads() const { return loads_; }
    int Shows() const { return shows_; }
    int Unloads() const { return unloads_; }
    bool ProgramHasEnded() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

    // Backend
    double MonotonicMs() const override { return nowMs_; }
    BoxAnswer ShowMessageBox(const MessageBoxRequest& box) override;
    Single NextRandom() override;
    void ReseedFromClock() override;
    Picture LoadPictureFile(const std::string& path, std::string* error) override;
    Picture LoadDesignPicture(std::string_view name, std::string* error) override;
    Single ScreenWidthTwips() override { return screenWidthTwips; }
    Single ScreenHeightTwips() override { return screenHeightTwips; }
    std::string AppPath() override { return appPath; }
    void FieldLoaded(const Form&) override { ++loads_; }
    void FieldShown(const Form&) override;
    void FieldUnloaded() override { ++unloads_; }
    void AfterDispatch() override {}
    void ProgramEnded(int exitStatus) override {
        ended_ = true;
        exitStatus_ = exitStatus;
    }
    void Warn(std::string_view line) override { warnings_.emplace_back(line); }

private:
    HostEvents& Driven(const char* who) const;  // the attached host, outside any handler
    HostEvents* host_ = nullptr;
    double nowMs_ = 0;
    std::deque<BoxAnswer> answers_;
    std::vector<ShownBox> boxes_;
    std::deque<Single> draws_;
    RandomSource random_;
    std::uint64_t baseSeed_ = 1;
    std::uint64_t drawsTaken_ = 0;
    int reseeds_ = 0;
    std::vector<std::string> warnings_;
    std::unordered_map<std::string, Picture> pictureFiles_;
    std::vector<Picture> designPictures_;  // a design has only a few
    int loads_ = 0;
    int shows_ = 0;
    int unloads_ = 0;
    bool ended_ = false;
    int exitStatus_ = 0;
};

}  // namespace host::sim
