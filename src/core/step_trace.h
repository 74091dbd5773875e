#pragma once
// An optional record of the calls one tick makes, in order. Off (null) in the
// game; the developer probe and the tests point it at a list to see the fixed
// order of the tick and the world step. Main thread only.
#include <vector>

namespace dv {

struct PedestrianJobCapture;

struct StepHooks {
    // Receives the name of each call of the tick as it is made.
    std::vector<const char*>* trace = nullptr;
    // Replaces the body of the tick's pedestrian job (tests of its failure).
    void (*pedestrianJob)(const PedestrianJobCapture&) = nullptr;
};

extern StepHooks stepHooks;

inline void traceStep(const char* name) {
    if (stepHooks.trace) stepHooks.trace->push_back(name);
}

}
