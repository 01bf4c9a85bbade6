// Task: the base of everything that acts or draws once per frame.
//
// A task is inert when constructed (both flags off). Its owner sets its
// priority, enables it and inserts it into one TaskList, which from then on
// owns it and calls Update(now) and then Draw() every time the list runs.
// Update implementations bracket their work with BeginUpdate / EndUpdate and
// take now - lastTime as their time step.
//
// Game time is a double count of seconds: after a week of play its steps
// are still exact to far below a microsecond, so the game never slows down.
// Sums of steps of 1/64 s are exact in a float as well, for 73 hours, so the
// steps and the times since a start that tasks take as floats are the same
// as a float clock gives while that holds.
#pragma once

#include <cmath>

class Task {
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void Draw() {}
    virtual void Update(double now) { (void)now; }

    void SetPriority(int value) { priority = value; }
    int Priority() const { return priority; }

    // Draw flag first, update flag second.
    void SetEnabled(bool draw, bool update)
    {
        drawEnabled = draw;
        updateEnabled = update;
    }
    bool IsUpdateEnabled() const { return updateEnabled; }
    bool IsDrawEnabled() const { return drawEnabled; }

    // On the first update (startTime == -1) records now as start and last time.
    void BeginUpdate(double now)
    {
        if (startTime == -1.0) {
            startTime = now;
            lastTime = now;
        }
    }
    void EndUpdate(double now) { lastTime = now; }
    // The time step of this update (0 on the first one) and the time since
    // the task started, between BeginUpdate and EndUpdate.
    float StepSeconds(double now) const { return static_cast<float>(now - lastTime); }
    float SecondsSinceStart(double now) const { return static_cast<float>(now - startTime); }

protected:
    int priority = 0;
    double startTime = -1.0;  // -1: not started; set back to -1 to restart the timeline
    double lastTime = 0.0;    // game time of the previous update
    bool updateEnabled = false;
    bool drawEnabled = false;
};

// Game time folded into [0, cycle), as a float: for what depends on the time
// itself rather than on a step (a wave, a flight), with a cycle that the
// motion's own periods divide, so that it looks the same and keeps its
// precision after days. Below one cycle the time is passed on unchanged.
inline float CycleTime(double now, double cycle)
{
    return static_cast<float>(std::fmod(now, cycle));
}
