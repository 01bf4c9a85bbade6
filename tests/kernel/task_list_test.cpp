/*
 * Checks the order in which a task list updates, draws and deletes its tasks, the time steps a
 * task computes, and the registry's slots. The list tests insert heap tasks that append to a
 * shared journal, run or clear the list, then compare the whole journal, so a missing, extra or
 * misplaced call fails. The list owns what is inserted and deletes it on Clear or destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/object_registry.h"
#include "kernel/task.h"
#include "kernel/task_list.h"

namespace {

// Records its calls into a shared journal.
class JournalTask : public Task {
public:
    // The journal is held by reference and written to even by the destructor, so it must outlive
    // the task. The tests declare it before the list, which is therefore destroyed first.
    JournalTask(std::vector<std::string>& journal, std::string name, int priority, bool draw, bool update)
        : journal(journal), name(std::move(name))
    {
        SetPriority(priority);
        SetEnabled(draw, update);
    }
    ~JournalTask() override { journal.push_back("~" + name); }
    void Update(double) override
    {
        journal.push_back("U" + name);
        if (hideOnUpdate)
            SetEnabled(false, IsUpdateEnabled());
    }
    void Draw() override { journal.push_back("D" + name); }

    bool hideOnUpdate = false;

private:
    std::vector<std::string>& journal;
    std::string name;
};

// Exposes the protected timeline of a task.
class TimedTask : public Task {
public:
    // Both values are read between BeginUpdate and EndUpdate, the order in which the time
    // functions are meant to be called.
    void Update(double now) override
    {
        BeginUpdate(now);
        step = StepSeconds(now);
        sinceStart = SecondsSinceStart(now);
        EndUpdate(now);
    }
    // A negative start time marks the timeline as not begun, so the next update starts it afresh.
    void Restart() { startTime = -1.0; }
    float step = -1.0f;
    float sinceStart = -1.0f;
};

TEST(TaskList, EmptyListRunsNothing)
{
    TaskList list;
    list.Run(1.0f);
    EXPECT_TRUE(list.IsEmpty());
}

// Lower priorities run first. 100b went in after 100a yet runs before it, and each task draws
// right after its own update, before the next task updates.
TEST(TaskList, EqualPrioritiesRunNewestFirstAndUpdateDrawInterleave)
{
    std::vector<std::string> journal;
    TaskList list;
    list.Insert(new JournalTask(journal, "200", 200, true, true));
    list.Insert(new JournalTask(journal, "100a", 100, true, true));
    list.Insert(new JournalTask(journal, "210", 210, true, true));
    list.Insert(new JournalTask(journal, "100b", 100, true, true));
    list.Run(0.0f);
    const std::vector<std::string> expected = {"U100b", "D100b", "U100a", "D100a", "U200", "D200", "U210", "D210"};
    EXPECT_EQ(journal, expected);
}

// After 5, the 9 goes to the tail, the 1 to the head and the 7 between two tasks, so each
// insertion position is covered.
TEST(TaskList, ExtremePrioritiesGoToTheEnds)
{
    std::vector<std::string> journal;
    TaskList list;
    list.Insert(new JournalTask(journal, "5", 5, false, true));
    list.Insert(new JournalTask(journal, "9", 9, false, true));
    list.Insert(new JournalTask(journal, "1", 1, false, true));
    list.Insert(new JournalTask(journal, "7", 7, false, true));
    list.Run(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"U1", "U5", "U7", "U9"}));
}

// The last task is drawable when the run starts but turns its drawing off inside Update. No
// "Dhide" may follow, so the draw flag has to be read after Update returns.
TEST(TaskList, FlagsDecideEachCallAtTheMomentOfTheCall)
{
    std::vector<std::string> journal;
    TaskList list;
    list.Insert(new JournalTask(journal, "off", 1, false, false));
    list.Insert(new JournalTask(journal, "draw", 2, true, false));
    list.Insert(new JournalTask(journal, "update", 3, false, true));
    auto* hiding = new JournalTask(journal, "hide", 4, true, true);
    hiding->hideOnUpdate = true;
    list.Insert(hiding);
    list.Run(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Ddraw", "Uupdate", "Uhide"}));
}

TEST(TaskList, ClearDeletesEveryTaskAndTheListCanBeReused)
{
    std::vector<std::string> journal;
    TaskList list;
    list.Insert(new JournalTask(journal, "a", 1, true, true));
    list.Insert(new JournalTask(journal, "b", 2, true, true));
    list.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"~a", "~b"}));
    EXPECT_TRUE(list.IsEmpty());
    // Drops the two deletion entries so that the second run is compared alone.
    journal.clear();
    list.Insert(new JournalTask(journal, "c", 1, true, false));
    list.Run(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Dc"}));
}

TEST(TaskList, DestructorDeletesTasks)
{
    std::vector<std::string> journal;
    {
        // The inner scope ends the list's life while the journal is still there to be checked.
        TaskList list;
        list.Insert(new JournalTask(journal, "a", 1, false, false));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"~a"}));
}

TEST(Task, UpdateConventionGivesZeroFirstStepAndRestarts)
{
    TimedTask task;
    task.Update(2.0f);
    EXPECT_FLOAT_EQ(task.step, 0.0f);
    EXPECT_FLOAT_EQ(task.sinceStart, 0.0f);
    task.Update(2.5f);
    EXPECT_FLOAT_EQ(task.step, 0.5f);
    EXPECT_FLOAT_EQ(task.sinceStart, 0.5f);
    task.Restart();
    // Without the restart this update would give 2.0 since the start and a step of 1.5; both must
    // be zero.
    task.Update(4.0f);
    EXPECT_FLOAT_EQ(task.sinceStart, 0.0f);
    EXPECT_FLOAT_EQ(task.step, 0.0f);
}

TEST(Task, StartsInert)
{
    Task task;
    EXPECT_FALSE(task.IsDrawEnabled());
    EXPECT_FALSE(task.IsUpdateEnabled());
    EXPECT_EQ(task.Priority(), 0);
}

TEST(ObjectRegistry, UnsetSlotsAreNullAndSetSlotsReadBack)
{
    // The registry is static and shared between tests, so it is emptied first.
    ObjectRegistry::Reset();
    int object = 0;
    EXPECT_EQ(ObjectRegistry::Get(UnusedSlot), nullptr);
    EXPECT_EQ(ObjectRegistry::Get(GameWorldSlot), nullptr);
    ObjectRegistry::Set(GameWorldSlot, &object);
    EXPECT_EQ(ObjectRegistry::Get<int>(GameWorldSlot), &object);
    EXPECT_EQ(ObjectRegistry::Get(-1), nullptr);
    EXPECT_EQ(ObjectRegistry::Get(9), nullptr);
    // The slot holds the address of a local variable, which would dangle once the test returns.
    ObjectRegistry::Reset();
}

}  // namespace
