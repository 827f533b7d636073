// bench/request_bench.cpp: the cost of one value request: GetValues over all 220 names on an
// opened image whose property items are loaded, for a camera JPEG and for a file without
// items. Reported per request (items per second is requests per second).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pixelfold/property_names.h"
#include "support/camera_jpeg.h"
#include "support/plugin_objects.h"
#include "support/temp_dir.h"

namespace pixelfold {
namespace {

std::vector<test::RequestEntry> AllNames() {
    std::vector<test::RequestEntry> names = {
        {WTEXT("Width")}, {WTEXT("Height")}, {WTEXT("Color Depth")}};
    for (const PropertyTagRow& row : kPropertyTagRows)
        names.push_back({row.name});
    return names;
}

void AllNamesOf(benchmark::State& state, const test::Bytes& bytes, const char* name) {
    test::TempDir dir;
    dir.Write(name, bytes);
    const test::ComRef<IVltFileFormat> format = test::NewFormatObject();
    test::ComRef<IVltFileNavigator> navigator;
    if (test::OpenNavigatorOf(format.get(), dir.WidePath(name), navigator) != S_OK) {
        state.SkipWithError("OpenNavigator failed");
        return;
    }
    const std::vector<test::RequestEntry> names = AllNames();
    test::RequestArray requests(names);
    test::GetValuesOf(navigator.get(), requests);  // loads the items
    for (auto _ : state) {
        if (test::GetValuesOf(navigator.get(), requests) != S_OK) state.SkipWithError("failed");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
    state.counters["ns/request"] =
        benchmark::Counter(static_cast<double>(state.iterations() * names.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CameraJpeg(benchmark::State& state) {
    AllNamesOf(state, test::MakeCameraJpeg(64 * 1024).bytes, "camera.jpg");
}

void FileWithoutItems(benchmark::State& state) {
    const test::Bytes bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                             1,   0,   0,  0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 0, 0,
                             0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0,
                             0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0};
    AllNamesOf(state, bmp, "plain.bmp");
}

BENCHMARK(CameraJpeg);
BENCHMARK(FileWithoutItems);

}  // namespace
}  // namespace pixelfold

BENCHMARK_MAIN();
