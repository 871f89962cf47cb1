// SPDX-License-Identifier: MIT
// Whole rounds of the game on the simulated backend, as fast as one core
// runs them: the setup, fifty star ticks, the reveal, the drop and the
// boxes, every box answered Yes (or OK), and a new game whenever one ends.
// Resident memory is read at the start, after a warm-up, at every tenth of
// the run and at the end, to show that a long run holds it flat.
//
//   bench_sim_rounds [--rounds N] [--seed S]
//
// Prints a few lines for people, then one JSON line for run_bench.
#include <malloc.h>
#include <unistd.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "proc_status.h"

#include "field/game.h"
#include "host/sim/sim_backend.h"

namespace {

// Bytes the allocator has handed out and not had back.
long long HeapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string ExecutableFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// One game, from its first setup to the box that ends it.
struct Game : tumblewick::Game<host::sim::SimBackend> {
    host::sim::SimBackend& sim = backend;

    Game(std::uint64_t seed, const std::string& appPath) {
        sim.Seed(seed);
        sim.appPath = appPath;
        sim.designPictureFolder = BENCH_DESIGN_PICTURES_DIR;
        sim.answerer = [](const host::MessageBoxRequest& box) {
            return box.buttons == host::kYesNo ? host::kAnswerYes : host::kAnswerOk;
        };
        Start();
    }
};

struct Memory {
    long rssKb;
    long long heapBytes;
};

Memory MemoryNow() { return {ProcStatusKb("VmRSS"), HeapInUse()}; }

}  // namespace

int main(int argc, char* argv[]) {
    long long rounds = 1'000'000;
    std::uint64_t seed = 20240601;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::atoll(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--seed S]\n", argv[0]);
            return 2;
        }
    }
    if (rounds < 1) rounds = 1;
    const std::string appPath = ExecutableFolder();

    const Memory atStart = MemoryNow();
    const long long warmUp = std::max(1LL, rounds / 100);
    Memory afterWarmUp = atStart;
    long maxRssKb = atStart.rssKb;
    long long games = 1, boxes = 0, played = 0;

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();

    auto game = std::make_unique<Game>(seed, appPath);
    while (played < rounds) {
        if (game->host.Ended()) {
            if (game->host.ExitStatus() != 0) {
                std::fprintf(stderr, "bench_sim_rounds: a game ended with status %d\n", game->host.ExitStatus());
                return 1;
            }
            game.reset();
            game = std::make_unique<Game>(seed + static_cast<std::uint64_t>(games), appPath);
            ++games;
            continue;
        }
        // One round: from this field to the next one's setup, or the end.
        host::sim::SimBackend& sim = game->sim;
        if (!sim.AdvanceToNextLoad(60'000)) {
            std::fprintf(stderr, "bench_sim_rounds: round %lld never finished\n", played + 1);
            return 1;
        }
        if (!sim.Warnings().empty()) {
            std::fprintf(stderr, "bench_sim_rounds: the game warned: %s\n", sim.Warnings().front().c_str());
            return 1;
        }
        boxes += static_cast<long long>(sim.Boxes().size());
        sim.ClearBoxes();  // the sim logs every box for tests; a long run lets them go
        ++played;
        if (played == warmUp) afterWarmUp = MemoryNow();
        if (played % std::max(1LL, rounds / 10) == 0) maxRssKb = std::max(maxRssKb, ProcStatusKb("VmRSS"));
    }
    game.reset();

    const double cpu = CpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const Memory atEnd = MemoryNow();
    maxRssKb = std::max(maxRssKb, atEnd.rssKb);
    const double perSecond = static_cast<double>(played) / wall;

    std::printf("%lld rounds in %lld games (%lld boxes) in %.3f s wall, %.3f s CPU\n", played, games, boxes, wall, cpu);
    std::printf("%.0f rounds/s, %.2f us a round\n", perSecond, 1e6 * wall / static_cast<double>(played));
    std::printf("VmRSS %ld kB at the start, %ld kB after %lld rounds, %ld kB at the end (max %ld kB)\n", atStart.rssKb,
                afterWarmUp.rssKb, warmUp, atEnd.rssKb, maxRssKb);
    std::printf("heap in use %lld B after the warm-up, %lld B at the end\n", afterWarmUp.heapBytes, atEnd.heapBytes);
    std::printf(
        "{\"event\":\"sim_rounds\",\"rounds\":%lld,\"games\":%lld,\"boxes\":%lld,"
        "\"wall_s\":%.6f,\"cpu_s\":%.6f,\"rounds_per_s\":%.1f,\"rss_start_kb\":%ld,"
        "\"rss_warm_kb\":%ld,\"rss_end_kb\":%ld,\"rss_max_kb\":%ld,\"heap_warm_b\":%lld,"
        "\"heap_end_b\":%lld,\"warm_rounds\":%lld}\n",
        played, games, boxes, wall, cpu, perSecond, atStart.rssKb, afterWarmUp.rssKb, atEnd.rssKb, maxRssKb,
        afterWarmUp.heapBytes, atEnd.heapBytes, warmUp);
    return 0;
}
