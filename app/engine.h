// Engine: owns the top-level task list, the frame clock, the camera, the
// viewport, the polygon renderer and the sound system, and runs one frame at
// a time. One instance lives for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "audio/sound_system.h"
#include "kernel/task_list.h"
#include "scene/camera.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"

struct SDL_Window;

class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Start-up in a fixed order; false at the first step that fails, leaving
    // what was done in place, after a line on stderr that names the step and
    // why it failed.
    bool Init(SDL_Window* window, int resolutionIndex, bool windowed);
    // Clears, runs the task list, draws the frame rate, swaps and advances
    // the game clock.
    void Frame();
    // Sound off, renderer shut down, key state released.
    void Shutdown();

    // Unattended runs: a fixed frame duration instead of a measured one, and
    // a fixed seed instead of the clock.
    void SetFixedStep(double seconds) { fixedStepSeconds = seconds; }
    void SetRandomSeed(unsigned seed) { randomSeed = seed; }
    // Another level file than the data folder's ldata.txt.
    void SetLevelFile(std::string path) { levelFile = std::move(path); }
    // Replays: the next frame counts as `ms` milliseconds, whatever it
    // measures or the fixed step says.
    void SetNextFrameMs(double ms) { nextFrameMs = ms; }
    // The milliseconds the last frame counted.
    double LastFrameMs() const { return lastFrameMs; }
    // The seed the pseudo-random generator was given in Init.
    unsigned RandomSeed() const { return usedSeed; }

    double GameTime() const { return gameTime; }
    // Real seconds from the start of the first frame to the end of the
    // last one, gaps between frames included; 0 before the first frame.
    double RealSecondsOfFrames() const;
    int Fps() const { return fps; }
    TaskList& Tasks() { return taskList; }

    // Frames per second for a frame of `ms` milliseconds, truncated; a frame
    // too short to measure keeps the previous rate instead of dividing by 0.
    static int FrameRate(double ms, int previous);

    // Measured frames count in whole microseconds, so that replays store
    // them compactly; what a measurement leaves below a microsecond is
    // carried into the next frame, so the clock keeps real time. Adds a
    // frame of `ticks` counter ticks to the `measuredTicks` so far and
    // returns its microseconds.
    static int64_t CountedMicroseconds(uint64_t ticks, int64_t frequency, uint64_t& measuredTicks);

private:
    // Inserts a top-level task with its priority.
    void AddTask(Task* task, int priority);

    TaskList taskList;
    PolygonRenderer polygonRenderer;
    Viewport viewport;
    Camera camera;
    SoundSystem sound;
    double gameTime = 0.0;  // seconds; see kernel/task.h
    int64_t counterFrequency = 0;
    int fps = 1;
    double fixedStepSeconds = 0.0;
    std::optional<unsigned> randomSeed;
    std::optional<double> nextFrameMs;
    double lastFrameMs = 0.0;
    uint64_t measuredTicks = 0;  // counter ticks of all measured frames
    uint64_t firstFrameStart = 0;
    uint64_t lastFrameEnd = 0;
    unsigned usedSeed = 0;
    std::string levelFile = "ldata.txt";
};
