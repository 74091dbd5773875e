#pragma once
// The input steps of a frame that need the window and the run's records.
namespace dv {

struct AppRun;

// Frame start: the pad, the right trigger's edge and the menu stick.
void pollFrameDevices(AppRun& run, bool focused, double now);

// Clears the ControlInput and fills it and the edge flags from this frame's
// input: the alley shop and taxi dialog, then the benchmark's script or, in
// an interactive frame, the devices.
void mapFrameInput(AppRun& run, float dt, double now);

}
