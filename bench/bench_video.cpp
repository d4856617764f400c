// Decoding cost of the intro movie's kind of video: VP8, 640x360, 30 frames.
// One iteration is one frame; the clip rewinds at its end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace {

std::filesystem::path Clip() {
    // Not from __FILE__: a compiler cache may rewrite it relative to the build folder.
    return std::filesystem::path(STONEDELVER_TEST_DATA_DIR) / "video/Video/bench640.webm";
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
