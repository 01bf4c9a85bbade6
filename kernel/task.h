// Task: the base of everything that acts or draws once per frame.
//
// A task is inert when constructed (both flags off). Its owner sets its
// priority, enables it and inserts it into one TaskList, which from then on
// owns it and calls Update(now) and then Draw() every time the list runs.
// Update implementations bracket their work with BeginUpdate / EndUpdate and
// take now - lastTime as their time step.
#pragma once

class Task {
public:
    Task() = default;
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void Draw() {}
    virtual void Update(float now) { (void)now; }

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
    void BeginUpdate(float now)
    {
        if (startTime == -1.0f) {
            startTime = now;
            lastTime = now;
        }
    }
    void EndUpdate(float now) { lastTime = now; }

protected:
    int priority = 0;
    float startTime = -1.0f;  // -1: not started; set back to -1 to restart the timeline
    float lastTime = 0.0f;    // game time of the previous update
    bool updateEnabled = false;
    bool drawEnabled = false;
};
