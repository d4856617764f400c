// Decoding cost of the intro movie's kind of video: VP8, 640x360, 30 frames.
// One iteration is one frame; the clip rewinds at its end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace {

std::filesystem::path Clip() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() /
           "tests/data/video/Video/bench640.webm";
}

void Decode(benchmark::State& state, bool convert) {
    engine::VideoDecoder d;
    std::string error;
    if (!d.Open(Clip(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!d.Next()) {
            d.Rewind();
            d.Next();
        }
        if (convert) d.Convert();
        benchmark::DoNotOptimize(d.pixels());
    }
}

void BM_DecodeVp8_640x360(benchmark::State& state) {
    Decode(state, false);
}
void BM_DecodeVp8ToRgba_640x360(benchmark::State& state) {
    Decode(state, true);
}

} // namespace

BENCHMARK(BM_DecodeVp8_640x360)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeVp8ToRgba_640x360)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
