// Text rasterised as the screens make it: a bold outlined label, a label squeezed to
// fit its box, a wrapped paragraph, and the measuring alone (the fit test's textInk).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Raster.h"

namespace {

// Shared by both label benchmarks, so their timings differ only through the string. Bold is not
// set here and stays at the style's default, while paragraph() turns it off.
eng::TextStyle label() {
    eng::TextStyle s;
    s.size = 40;
    s.outline = eng::RGBA{0.1, 0.05, 0.05, 1};
    s.outlineWidth = 5;
    s.width = 420;
    s.height = 60;
    return s;
}

eng::TextStyle paragraph() {
    eng::TextStyle s;
    s.size = 26;
    // Set explicitly because label() relies on the default.
    s.bold = false;
    s.multiline = true;
    s.width = 420;
    s.height = 200;
    return s;
}

// Used by both paragraph benchmarks; the accented letter keeps a non-ASCII character in the
// measured text.
const std::string PARAGRAPH = "Ocho pulgares entran. Uno sale campeón, con la corona y toda la gloria del torneo.";

void BM_TextLabel(benchmark::State& state) {
    const eng::TextStyle s = label();
    // The style is built before the loop, so only rasterText is timed; DoNotOptimize keeps the
    // unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(eng::rasterText(s, "TOURNAMENT", 1.5, false));
}
BENCHMARK(BM_TextLabel)->Unit(benchmark::kMicrosecond);

void BM_TextLabelShrunk(benchmark::State& state) {
    const eng::TextStyle s = label();
    // 27 characters against the 10 of "TOURNAMENT", in the same 420 by 60 box at size 40.
    for (auto _ : state) benchmark::DoNotOptimize(eng::rasterText(s, "SALIR DEL JUEGO AHORA MISMO", 1.5, false));
}
BENCHMARK(BM_TextLabelShrunk)->Unit(benchmark::kMicrosecond);

void BM_TextParagraph(benchmark::State& state) {
    const eng::TextStyle s = paragraph();
    for (auto _ : state) benchmark::DoNotOptimize(eng::rasterText(s, PARAGRAPH, 1.5, false));
}
BENCHMARK(BM_TextParagraph)->Unit(benchmark::kMicrosecond);

void BM_TextInkParagraph(benchmark::State& state) {
    const eng::TextStyle s = paragraph();
    // Same style, text and 1.5 as BM_TextParagraph; keep them equal so the two times stay
    // comparable.
    for (auto _ : state) benchmark::DoNotOptimize(eng::textInk(s, PARAGRAPH, 1.5));
}
BENCHMARK(BM_TextInkParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
