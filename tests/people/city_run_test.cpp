// A short run of the city with its full pedestrian population, with the
// pedestrian job on a worker and run inline: the state must come out the same.
// The ThreadSanitizer build runs this too, with the job on a real worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/benchmark_input.h"
#include "core/reset_hash.h"
#include "core/tick.h"
#include "support/shared_game.h"
#ifdef DV_PROBE_EXE
#include "support/process.h"
#endif

namespace dv {
namespace {

constexpr int cityTicks = 240;

class CityRun : public dvtest::SharedGameTest<CityRun> {
protected:
    // As the probe's scene run does it: the full population, the city reset
    // and the scene's scripted input.
    uint64_t runCity(bool inlineJobs) {
        game->jobs->setRunInline(inlineJobs);
        game->pedestrians.population = pedestrianSlotCount;
        game->resetWorld(0);
        BenchmarkDriver driver;
        for (int i = 0; i < cityTicks; ++i) tick(*game, benchmarkInput(*game, 0, driver, tickSeconds), tickSeconds);
        game->jobs->setRunInline(false);
        return hashSimulatedState(*game);
    }
    int activePedestrians() const {
        return int(std::count_if(game->pedestrians.slots.begin(), game->pedestrians.slots.end(),
                                 [](const Pedestrian& p) { return p.active != 0; }));
    }
};

TEST_F(CityRun, OneHashInlineOnAWorkerAndInAnotherProcess) {
    const uint64_t onWorker = runCity(false);
    EXPECT_GE(activePedestrians(), 72);
    const uint64_t inlined = runCity(true);
    EXPECT_EQ(onWorker, inlined);
#ifdef DV_PROBE_EXE
    dvtest::ProcessResult r = dvtest::runProbe({"sim", "city", std::to_string(cityTicks), "--serial"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    char expected[32];
    std::snprintf(expected, sizeof expected, "\nhash %016" PRIx64 "\n", onWorker);
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
#endif
}

}
}
