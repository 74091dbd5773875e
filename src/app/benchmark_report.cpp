/*
 * Collects peak values from the game while a benchmark runs and turns them, with the frame-time
 * samples, into the plain-text report. raiseBenchmarkPeaks grows the BenchmarkTotals after each
 * tick; formatBenchmarkReport reads those totals once at the end, together with a context of
 * settings and end counters, and writeReportFile stores the same text. Frame statistics come from
 * summariseFrameTimes, and the per-frame averages divide by the sample count.
 */
#include "app/benchmark_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "app/frame_stats.h"
#include "core/game.h"

namespace dv {

namespace {

// Two decimals through snprintf into a 64-byte buffer; 16.666, for instance, becomes "16.67".
std::string fixed2(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string count(int64_t v) { return std::to_string(v); }

constexpr double bytesPerMiB = 1024.0 * 1024.0;

}

// Float counter slots go through raiseValue and integer slots through a plain max, as the counter
// table marks each one.
void raiseBenchmarkPeaks(BenchmarkTotals& t, const Game& game) {
    for (const CounterInfo& info : counterTable) {
        if (info.isFloat) t.peaks.raiseValue(info.slot, game.counters.value(info.slot));
        else t.peaks[info.slot] = std::max(t.peaks[info.slot], game.counters[info.slot]);
    }
    // Hull immersion only counts while the player has a vehicle; on foot the peak keeps its last
    // value.
    if (const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId))
        t.hullImmersionPeak = std::max(t.hullImmersionPeak, car->submersion);
    t.wantedStarsPeak = std::max(t.wantedStarsPeak, game.wanted.stars);
    // The peak is taken of the sum at one tick, not summed from two peaks: 3 knocked down and 1
    // killed at the same tick give 4.
    int32_t down = game.counters[Counter::officersKnockedDown] + game.counters[Counter::officersKilled];
    t.officersDownPeak = std::max(t.officersDownPeak, down);
}

std::string formatBenchmarkReport(const BenchmarkReportContext& c, const BenchmarkTotals& t) {
    FrameTimeSummary s = summariseFrameTimes(t.samples);
    // At least 1, so the per-frame averages below stay finite when the summary counts no frames.
    double n = double(std::max<size_t>(s.count, 1));
    const GameCounters& p = t.peaks;
    const GameCounters& e = c.endCounters;
    // pk prints a counter's peak over the run and end its value when the run stopped; only the
    // last counter line uses end values.
    auto pk = [&](Counter k) { return count(p[k]); };
    auto end = [&](Counter k) { return count(e[k]); };
    std::string r;
    r += "GPU: " + c.gpuRenderer + "\n";
    r += "OpenGL: " + c.glVersion + "\n";
    // Three shadow maps of the given size are reported, and VSync is always written as off, since
    // appMain turns vsync off for benchmarks.
    r += count(c.width) + "x" + count(c.height) + ", shadows " + count(c.shadowSize) + "x" + count(c.shadowSize) +
         " x 3, VSync off, " + c.windowMode + "\n";
    r += "Scene: " + c.sceneName + ", profile: " + c.presetName + " preset, render scale " +
         count(c.renderScalePercent) + "%, draw distance " + fixed2(c.drawDistance) + " m" +
         (c.fxaa ? ", FXAA" : "") + "\n";
    r += "Frames: " + count(int64_t(s.count)) + ", warm-up: " + count(c.warmUp) + "\n";
    r += "Mean FPS: " + fixed2(s.meanFps) + "\n";
    r += "1% low FPS (slowest 1% mean): " + fixed2(s.lowFps) + "\n";
    r += "Frame time p50/p95/p99 (ms): " + fixed2(s.p50) + " / " + fixed2(s.p95) + " / " + fixed2(s.p99) + "\n";
    r += "Frames at or below 16.67 ms: " + fixed2(s.shareAtOrBelow60Hz) + "%\n";
    r += "Longest frame (ms): " + fixed2(s.longest) + "\n";
    r += "Distance driven (including warm-up): " + fixed2(t.distance) + " m; patrol: " + fixed2(t.patrolDistance) +
         " m\n";
    r += "Peak NPCs: " + pk(Counter::livePedestrians) + "; peak simultaneous ragdolls: " +
         pk(Counter::activeRagdolls) + "\n";
    r += "Peak runovers: " + pk(Counter::pedestriansHit) + "; peak ejections: " + pk(Counter::ejections) +
         "; peak impact: " + fixed2(p.value(Counter::lastImpactSpeed)) + " m/s\n";
    r += "Peak climbs: " + pk(Counter::climbs) + "; peak self-rightings: " + pk(Counter::unflips) + "\n";
    r += "Peak windshield breaks: " + pk(Counter::glassBreaks) + "; civilian vehicles: " +
         pk(Counter::civilianVehicles) + "; junctions: " + pk(Counter::junctionsCrossed) +
         "; pedestrian yields: " + pk(Counter::pedestrianYields) + "; red-light responses: " +
         pk(Counter::redLightStops) + "; horns: " + pk(Counter::horns) + "; vehicle-to-vehicle pushes: " +
         pk(Counter::vehiclePushes) + "\n";
    // Immersion is kept as 0..1 and printed as a percentage, so 0.35 appears as 35.00%.
    r += "Peak water entries: " + pk(Counter::waterEntries) + "; hull immersion: " +
         fixed2(100.0 * t.hullImmersionPeak) + "%; detached parts: " + pk(Counter::detachedParts) + "\n";
    r += "Rigid props: " + pk(Counter::activeProps) + "; launched: " + pk(Counter::propsLaunched) + "; broken: " +
         pk(Counter::propsBroken) + "; heaviest moved: " + fixed2(p.value(Counter::heaviestPropMoved)) +
         " kg; peak lateral: " + fixed2(p.value(Counter::peakLateral)) + " g\n";
    r += "Wanted stars: " + count(t.wantedStarsPeak) + "; patrol cars: " + pk(Counter::policeUnitsUpdated) +
         "; rams: " + pk(Counter::policeContacts) + "; witness reports: " + pk(Counter::witnessReports) +
         "; dives: " + pk(Counter::pedestrianDives) + "; driver panics: " + pk(Counter::driverPanics) +
         "; floating bodies: " + pk(Counter::floatingBodies) + "\n";
    r += "Lamp posts broken: " + pk(Counter::lampPostsBroken) + "; car fires: " + pk(Counter::carFires) +
         "; explosions: " + pk(Counter::explosions) + "; pedestrian deaths: " + pk(Counter::pedestrianDeaths) +
         "; player deaths: " + pk(Counter::playerDeaths) + "; arrests: " + pk(Counter::arrests) +
         "; pulled from car: " + pk(Counter::pullOuts) + "\n";
    r += "Shots fired / hit: " + pk(Counter::policeShots) + " / " + pk(Counter::policeHitsOnPlayer) +
         "; tyres burst: " + pk(Counter::tyresShot) + "; surrenders: " + pk(Counter::surrenders) +
         "; player punches: " + pk(Counter::playerPunches) + "; officers hit: " + pk(Counter::officerAssaults) +
         "; officers down: " + count(t.officersDownPeak) + "\n";
    r += "Peak instances (forward / depth): " + count(t.forwardInstancesPeak) + " / " +
         count(t.depthInstancesPeak) + "\n";
    // Sim and render time are spread over the measured frames; the ms/tick figure divides by the
    // tick count instead, with 1 as its floor when no tick ran.
    double simPerFrame = t.simMs / n;
    double renderPerFrame = t.renderMs / n;
    r += "CPU sim (Game::tick): " + fixed2(simPerFrame) + " ms/frame, " +
         fixed2(t.simMs / double(std::max<int64_t>(t.ticks, 1))) + " ms/tick, " + fixed2(double(t.ticks) / n) +
         " ticks/frame (120 Hz fixed step)\n";
    r += "CPU render (scene build + GL submit): " + fixed2(renderPerFrame) + " ms/frame, of which actors " +
         fixed2(t.actorsMs / n) + " ms\n";
    // Whatever part of the mean frame time the CPU sim and render do not explain is put down to
    // the GPU and the swap, clamped at zero: 10 ms per frame with 3 ms sim and 4 ms render leaves
    // 3 ms.
    r += "GPU + present wait: " + fixed2(std::max(0.0, s.totalMs / n - simPerFrame - renderPerFrame)) +
         " ms/frame\n";
    r += "Un-flips (assisted): " + end(Counter::assistedUnflips) + "; boats sunk: " + end(Counter::boatsSunk) +
         "; drownings: " + end(Counter::drownings) + "; roadblocks: " + end(Counter::roadblocks) + "; PITs: " +
         end(Counter::pitManoeuvres) + "; officers on foot: " + end(Counter::footOfficersDispatched) +
         "; searches: " + end(Counter::searches) + "; trees broken: " + end(Counter::treesBroken) + "\n";
    // Memory lines appear only when the process figures could be read; bytes are shown in MiB of
    // 1048576 bytes each.
    if (c.memory.valid) {
        r += "Peak process working set: " + fixed2(double(c.memory.peakResidentBytes) / bytesPerMiB) + " MiB\n";
        r += "Private commit (end): " + fixed2(double(c.memory.dataBytes) / bytesPerMiB) + " MiB\n";
    }
    return r;
}

void writeReportFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (out.fail()) throw std::runtime_error("could not write report");
}

}
