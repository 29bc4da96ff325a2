// Cold start to the first presented frame, headless: the whole process, from exec to
// the exit that follows the first frame (an empty script), so it is an upper bound.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

static void BM_ColdStart(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "wrendle-bench-start";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + WRENDLE_BINARY +
                      " --headless --script /dev/null --data-dir " + dir.string() + " > /dev/null 2>&1";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("the game did not start");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3)->ReportAggregatesOnly();

BENCHMARK_MAIN();
