// SPDX-License-Identifier: MIT
#include "host/sim/sim_backend.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/bmp_check.h"
#include "host/picture_file.h"

namespace host::sim {

namespace {

// The header of a file that is a bitmap with a size; otherwise nothing,
// with *error set to a short reason. The program's own pictures are read
// no further.
std::optional<BmpHeader> ReadBmpHeader(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "no such file";
        return std::nullopt;
    }
    unsigned char bytes[BmpHeader::kSize] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    const auto header = ParseBmpHeader(bytes, static_cast<std::size_t>(in.gcount()));
    if (!header || !header->IsBitmap() || header->width <= 0 || header->height == 0) {
        if (error) *error = "not a readable bitmap";
        return std::nullopt;
    }
    return header;
}

}  // namespace

SimBackend::SimBackend() { random_.Seed(baseSeed_); }

HostEvents& SimBackend::Driven(const char* who) const {
    if (!host_) throw std::logic_error(std::string(who) + ": no host attached");
    if (host_->Busy()) throw std::logic_error(std::string(who) + ": the clock cannot run inside a handler");
    return *host_;
}

void SimBackend::Advance(double ms) {
    HostEvents& host = Driven("SimBackend::Advance");
    const double target = host.PlayNowMs() + ms;
    AdvanceUntil([] { return false; }, ms);
    if (!host.Ended()) nowMs_ += std::max(0.0, target - host.PlayNowMs());
}

bool SimBackend::AdvanceUntil(const std::function<bool()>& done, double limitMs) {
    HostEvents& host = Driven("SimBackend::AdvanceUntil");
    const double limit = host.PlayNowMs() + limitMs;
    while (!done()) {
        if (host.Ended()) return false;
        const auto due = host.NextTimerDueMs();
        if (!due || *due > limit) return false;
        // Move the clock so that play time stands at the due time.
        nowMs_ += std::max(0.0, *due - host.PlayNowMs());
        host.RunDueTimers();
    }
    return true;
}

bool SimBackend::AdvanceToNextLoad(double limitMs) {
    const int loadsBefore = loads_;
    return AdvanceUntil([&] { return host_->Ended() || loads_ != loadsBefore; }, limitMs);
}

void SimBackend::FieldShown(const Form&) {
    ++shows_;
    nowMs_ += reachesScreenAfterMs;
    if (host_) host_->FieldOnScreen();
}

void SimBackend::ScriptAnswers(std::initializer_list<BoxAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

BoxAnswer SimBackend::ShowMessageBox(const MessageBoxRequest& box) {
    const bool fieldVisible = host_ && host_->LoadedField() && host_->LoadedField()->Visible;
    const double playMs = host_ ? host_->PlayNowMs() : nowMs_;
    if (onBox) onBox(box);
    BoxAnswer answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else if (answerer) {
        answer = answerer(box);
    } else {
        throw std::logic_error("unanswered message box: " + box.text);
    }
    nowMs_ += boxWaitMs;
    boxes_.push_back({box, answer, playMs, fieldVisible});
    return answer;
}

void SimBackend::ScriptDraws(std::initializer_list<Single> draws) {
    draws_.insert(draws_.end(), draws.begin(), draws.end());
}

Single SimBackend::NextRandom() {
    ++drawsTaken_;
    if (!draws_.empty()) {
        const Single r = draws_.front();
        draws_.pop_front();
        return r;
    }
    return random_.Next();
}

void SimBackend::ReseedFromClock() {
    // The virtual clock is the seed, mixed with the test's own seed, so a
    // seeded run repeats exactly.
    ++reseeds_;
    random_.Seed(baseSeed_ ^ (static_cast<std::uint64_t>(nowMs_ * 1000.0) + 0x9e37ULL * reseeds_));
}

// Reads and checks a picture file the way the real backend does, so a
// broken one gives the same reason, but keeps only its size.
Picture SimBackend::LoadPictureFile(const std::string& path, std::string* error) {
    if (const auto known = pictureFiles_.find(path); known != pictureFiles_.end()) return known->second;
    std::vector<unsigned char> bytes;
    BmpFacts facts;
    if (!ReadPictureFile(path, &bytes, error) || !CheckBmp(bytes.data(), bytes.size(), &facts, error)) return {};
    return pictureFiles_[path] = Picture{facts.width, facts.height, path, nullptr};
}

// The program's own pictures are the built files in the design picture
// folder; the sim learns their sizes from them, once each. A design
// picture's source is its name.
Picture SimBackend::LoadDesignPicture(std::string_view name, std::string* error) {
    for (const Picture& known : designPictures_)
        if (known.source == name) return known;
    const auto header = ReadBmpHeader(designPictureFolder + "/" + std::string(name), error);
    if (!header) return {};
    return designPictures_.emplace_back(Picture{header->width, header->HeightPixels(), std::string(name), nullptr});
}

}  // namespace host::sim
