#pragma once
// The body of every tick: the fixed order in which every moving system of the
// game advances. The pedestrian update runs on a job worker while the main
// thread moves the debris, and is waited for before anything that touches
// pedestrians runs.
#include "people/people.h"

namespace dv {

struct ControlInput;
struct Game;

// What the tick's pedestrian job works from, copied into the job when it is
// queued: the job reads nothing the main thread changes meanwhile.
struct PedestrianJobCapture {
    Game* game = nullptr;
    PedestrianUpdate update;
};

// The job body: the pedestrian update from its capture.
void runPedestrianPoolJob(const PedestrianJobCapture& capture);

// One world step. Throws what the pedestrian job threw; the step then ends
// after the debris work, with the job finished.
void stepWorld(Game& game, const ControlInput& input, float dt);

// The debris sparks: fall, bounce on the ground, stop at walls.
void updateSparks(Game& game, float dt);

}
