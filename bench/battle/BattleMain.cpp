// bench_battle [N ...] [--runs R] [--seconds S]: the battle workload at each N, timed over the
// simulated seconds (set-up excluded), median of R runs, with the plausibility checks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "bench/battle/Battle.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The process's processor time in seconds. Under WebAssembly std::clock counts wall time, so the
// figure comes from node, which asks the operating system.
#ifdef __EMSCRIPTEN__
EM_JS(double, NodeCpuSeconds, (), {
    const u = process.cpuUsage();
    return (u.user + u.system) / 1e6;
});
double CpuSeconds() { return NodeCpuSeconds(); }
#else
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }
#endif

// Heap allocations are counted only while the flag is up: inside the measured frames.
bool gCounting = false;
// RunOnce sets this to zero before each of its two phases.
unsigned long long gAllocations = 0;

void* TryAllocate(std::size_t n) noexcept {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    return std::malloc(n ? n : 1);
}

// The throwing forms of new must not return null; the nothrow forms pass the null on.
void* Allocate(std::size_t n) {
    if (void* p = TryAllocate(n)) return p;
    throw std::bad_alloc();
}

}  // namespace

// These replace the operators for the whole program, so the engine's allocations are counted along
// with the bench's own. Direct calls to malloc are not.
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return TryAllocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return TryAllocate(n); }
// Every form of delete here must end in free, because every form of new above takes its memory
// from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using game::battle::Battle;
using game::battle::BattleCounters;

// The peer engine's counters for the 60-second battle, a check that both ran the same workload.
// Its times are not kept here: a ratio is only worth anything measured side by side
// (bench/compare-peer).
struct Reference {
    // Looked up by enemy count, and only for 60-second battles.
    int n, shots, hits, deaths, enters, exits;
};
constexpr Reference kReferences[] = {
    {60, 5121, 4965, 106, 896, 813},
    {300, 26848, 25988, 582, 22263, 20211},
    {900, 81571, 79171, 1769, 199985, 180926},
};

struct RunResult {
    // Both times cover the warm-up and the steady frames together.
    double seconds = 0, cpuSeconds = 0;
    BattleCounters counters;
    unsigned long long warmUpAllocations = 0, steadyAllocations = 0;
    int steadySteps = 0;
};

RunResult RunOnce(int enemies, int frames) {
    // Built anew for each run, so that runs start alike, and before the clock and the counting
    // begin, so that set-up is left out.
    Battle battle(enemies);
    // The first second fills the engine's working lists; after it a step should not allocate.
    int warmUp = std::min(frames, 60);
    RunResult r;
    gAllocations = 0;
    gCounting = true;
    auto start = std::chrono::steady_clock::now();
    double cpuStart = CpuSeconds();
    battle.RunFrames(warmUp);
    // Read before the counter is zeroed for the second phase. For 3600 frames the phases are 60
    // and 3540 frames long.
    r.warmUpAllocations = gAllocations;
    int warmSteps = battle.counters().steps;
    gAllocations = 0;
    battle.RunFrames(frames - warmUp);
    // Both clocks are read before anything else, so the bookkeeping below is not timed.
    auto end = std::chrono::steady_clock::now();
    r.cpuSeconds = CpuSeconds() - cpuStart;
    gCounting = false;
    r.steadyAllocations = gAllocations;
    r.seconds = std::chrono::duration<double>(end - start).count();
    r.counters = battle.counters();
    // The warm-up's 50 steps come off the total, leaving 2950 of 3000. A run of 60 frames or fewer
    // leaves 0, which the report guards against when it divides.
    r.steadySteps = r.counters.steps - warmSteps;
    return r;
}

// Versus(110, 100) gives "110 (+10.0%)". The plus flag prints the sign for gains too, and theirs
// must not be zero.
std::string Versus(int ours, int theirs) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d (%+.1f%%)", ours, 100.0 * (ours - theirs) / theirs);
    return buf;
}

// Needs at least one run, since front() and the median read from the lists; ParseCount sees to
// that by refusing 0.
bool RunBattle(int enemies, int runs, int seconds) {
    int frames = seconds * 60;
    std::vector<RunResult> results;
    for (int i = 0; i < runs; ++i) results.push_back(RunOnce(enemies, frames));
    std::vector<double> walls;
    for (const RunResult& r : results) walls.push_back(r.seconds);
    std::sort(walls.begin(), walls.end());
    // The middle of three runs is index 1. With an even number this takes the upper of the two
    // middle times: index 2 of four.
    double wall = walls[walls.size() / 2];
    // Tallies and allocation figures come from the first run. The others add their times and are
    // checked against its counters.
    const RunResult& first = results.front();
    const BattleCounters& c = first.counters;
    std::printf("battle N=%d: wall %.3f s, shots %d, hits %d, deaths %d\n", enemies, wall, c.shots, c.hits, c.deaths);
    std::printf("  enter reports %d, exit reports %d, frames %d, physics steps %d\n", c.enters, c.exits, c.frames,
                c.steps);
    std::printf("  heap allocations: %llu in the first second, %.3f per step after it (%llu in %d steps)\n",
                first.warmUpAllocations,
                first.steadySteps > 0 ? double(first.steadyAllocations) / first.steadySteps : 0.0,
                first.steadyAllocations, first.steadySteps);
    std::printf("  runs:");
    for (const RunResult& r : results) std::printf(" %.3f s (cpu %.3f s)", r.seconds, r.cpuSeconds);
    std::printf("\n");
    // The peer's counters hold for 60 seconds only. The differences are printed for the reader and
    // do not affect the result.
    if (seconds == 60)
        for (const Reference& ref : kReferences) {
            if (ref.n != enemies) continue;
            std::printf("  against the peer: shots %s, hits %s, deaths %s, enters %s, exits %s\n",
                        Versus(c.shots, ref.shots).c_str(), Versus(c.hits, ref.hits).c_str(),
                        Versus(c.deaths, ref.deaths).c_str(), Versus(c.enters, ref.enters).c_str(),
                        Versus(c.exits, ref.exits).c_str());
        }
    bool ok = true;
    for (const std::string& broken : game::battle::CheckPlausible(c, enemies, frames)) {
        std::printf("  IMPLAUSIBLE: %s\n", broken.c_str());
        ok = false;
    }
    // Compares tallies, not times: the same battle must give the same counters on every run.
    for (size_t i = 1; i < results.size(); ++i)
        if (!(results[i].counters == c)) {
            std::printf("  NOT DETERMINISTIC: run %zu gave other counters than run 1\n", i + 1);
            ok = false;
        }
    // Shows each size's report before the next long battle starts, even when the output goes to a
    // pipe.
    std::fflush(stdout);
    return ok;
}

int ParseCount(const char* text, const char* what) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The whole text must be digits to the end: "60x" stops at the x, and an empty text gives 0.
    // The upper limit also catches values too large for strtol and keeps seconds * 60 within an
    // int.
    if (!end || *end || v <= 0 || v > 100000) {
        std::fprintf(stderr, "bench_battle: %s must be a positive whole number, got \"%s\"\n", what, text);
        std::exit(2);
    }
    return static_cast<int>(v);
}

}  // namespace

// Exits with 0 when all checks pass, 1 when a battle fails one and 2 for bad arguments.
int main(int argc, char** argv) {
    std::vector<int> sizes;
    int runs = 3, seconds = 60;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without a value, fails this test and is reported as unknown below,
        // as is a negative size.
        if ((arg == "--runs" || arg == "--seconds") && i + 1 < argc) {
            int v = ParseCount(argv[++i], arg.c_str());
            (arg == "--runs" ? runs : seconds) = v;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "bench_battle: unknown option \"%s\" (use N ... [--runs R] [--seconds S])\n",
                         arg.c_str());
            return 2;
        } else {
            sizes.push_back(ParseCount(argv[i], "N"));
        }
    }
    if (sizes.empty()) sizes = {60, 300, 900};
    bool ok = true;
    // RunBattle stands left of the && so that the remaining sizes still run after a failure.
    for (int n : sizes) ok = RunBattle(n, runs, seconds) && ok;
    return ok ? 0 : 1;
}
