// TaskList: tasks in ascending priority, run update-then-draw per task.
//
// Among equal priorities the most recently inserted task runs first. The list
// owns its tasks: Clear and the destructor delete every one. There is no
// removal of a single task; finished tasks are switched off and stay until
// the list is cleared. A list must not be cleared from inside its own Run.
#pragma once

class Task;

class TaskList {
public:
    TaskList() = default;
    ~TaskList();
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // Takes ownership of task on success; false (caller still owns it) when
    // no node could be allocated.
    bool Insert(Task* task);
    void Run(double now);
    void Clear();
    bool IsEmpty() const { return head == nullptr; }
    // The tasks held, switched off or not; a walk of the list.
    int Count() const;

private:
    struct TaskNode {
        Task* task;
        TaskNode* prev;
        TaskNode* next;
    };

    TaskNode* head = nullptr;
    TaskNode* cursor = nullptr;  // the node of the walk under way
};
