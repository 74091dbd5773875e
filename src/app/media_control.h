#pragma once
// The shell's side of sound and captures: the sound mix of each frame, the
// screenshot and video requests, finished videos, the media self-test and the
// actions the menus offer (capture folder, sound switch).
#include <string>

namespace dv {

struct AppRun;

// Frame step: the sound mix, while the audio device exists.
void mixSound(AppRun& run, float dt);

// Frame step before rendering: takes a finished video and shows how it ended.
void pollFinishedVideo(AppRun& run);

// The HUD stays out of this frame's picture: a capture was asked for, or a
// video is recording, while capture-without-HUD is on.
bool hudHeldForCapture(const AppRun& run);

// "REC" while recording, the saving notice while a video is finished, else the
// timed status line; null when none shows.
const std::string* frameStatusText(const AppRun& run, double now);

// Frame step after rendering: the self-test's captures or the player's
// screenshot and video requests, then the recorder's frame, all under one
// guard that reports a capture error and lets play go on.
void captureRequestsStep(AppRun& run, int width, int height);

// The status line for 4 s, in the player's language.
void showStatus(AppRun& run, const char* english, const char* portuguese);

// A line on standard error, flushed: what went wrong during play.
void printError(const std::string& text);

// Menu actions: show the capture folder; switch the game's sound, creating the
// audio device the first time sound is switched on.
void openCaptureFolder(AppRun& run);
void setGameSound(AppRun& run, bool on);

// End of the self-test: waits (at most 60 s) for the video to be finished,
// then throws "media smoke did not produce both files" unless the video ended
// without error and both files exist.
void finishMediaSmoke(AppRun& run);

}
