// The trial core alone: how many trials (a choice, its reveal and its cover) it runs a second on
// one core, and whether its memory stays flat over many of them.
//
//   bench_core [--core-trials=N] [Google Benchmark flags]
#include "trials/Practice.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

class NoView final : public trials::PracticeView {
public:
    void SetTotalText(std::string_view) override {}
    void SetWrongCountText(std::string_view) override {}
    void SetRightCountText(std::string_view) override {}
    void SetPercentText(std::string_view) override {}
    void SetStreakText(std::string_view) override {}
    void ShowStreak(bool) override {}
    void SetModeCaption(std::string_view) override {}
    void CheckModeItem(trials::Mode) override {}
    void SetCardColour(trials::CardColour) override {}
    void MoveSelectionFrame(int) override {}
    void SetFrameWidth(int) override {}
    void FocusWhiteButton() override {}
    void EndOfTest() override {}
    void ShowStartTime(std::string_view) override {}
};

class FlagTimer final : public trials::TrialTimer {
public:
    void Enable() override { on_ = true; }
    void Disable() override { on_ = false; }
    bool IsEnabled() const override { return on_; }

private:
    bool on_ = false;
};

/// The core as the main window drives it, in Training so that the run never ends.
struct Core {
    NoView view;
    FlagTimer reveal;
    FlagTimer hide;
    trials::SeededRandom random{20240917};
    trials::Practice practice{{view, reveal, hide, random, nullptr}};

    explicit Core(bool delay) {
        practice.StartPractice();
        practice.SelectMode(trials::Training);
        practice.SetDelayAfterChoice(delay);
    }

    void Trial(bool white) {
        practice.RecordChoice(white);
        practice.RevealCard();
        practice.HideCard();
    }
};

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapBytes() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

long coreTrials = 1000000;

void Trials(benchmark::State& state) {
    Core core(state.range(0) != 0);
    bool white = true;
    for (auto _ : state) {
        core.Trial(white);
        white = !white;
    }
    benchmark::DoNotOptimize(core.practice.State().CardCount);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Trials)->ArgName("delay")->Arg(1)->Arg(0);

/// Tests of 100 cards one after another, each started again as the results window does.
void Tests100(benchmark::State& state) {
    Core core(true);
    core.practice.SelectMode(trials::Test100);
    bool white = true;
    for (auto _ : state) {
        core.Trial(white);
        white = !white;
        if (core.practice.State().CardCount == 100)
            core.practice.Restart();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Tests100);

/// Resident and heap memory after a warm-up of a thousand trials and again after coreTrials.
void Memory(benchmark::State& state) {
    for (auto _ : state) {
        Core core(true);
        bool white = true;
        for (int i = 0; i < 1000; ++i, white = !white)
            core.Trial(white);
        residentKiB(); // the first read of /proc maps pages of its own
        const long residentBefore = residentKiB();
        const long heapBefore = heapBytes();
        for (long i = 1000; i < coreTrials; ++i, white = !white)
            core.Trial(white);
        // Read before the counters are stored: their map allocates too.
        const long resident = residentKiB();
        const long heap = heapBytes();
        state.counters["trials"] = static_cast<double>(core.practice.State().CardCount);
        state.counters["resident_kib"] = static_cast<double>(resident);
        state.counters["resident_growth_kib"] = static_cast<double>(resident - residentBefore);
        state.counters["heap_growth_bytes"] = static_cast<double>(heap - heapBefore);
    }
}
BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Our one flag, taken out before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--core-trials=", 14) == 0)
            coreTrials = std::max(1001L, std::atol(argv[i] + 14));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
