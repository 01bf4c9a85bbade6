/*
 * Keeps tasks in a doubly linked list that Insert holds in ascending priority, so that Run only
 * has to walk it from the head.
 */
#include "kernel/task_list.h"

#include <new>

#include "kernel/task.h"

TaskList::~TaskList()
{
    Clear();
}

bool TaskList::Insert(Task* task)
{
    TaskNode* node = new (std::nothrow) TaskNode{task, nullptr, nullptr};
    if (!node)
        return false;
    if (!head) {
        head = node;
        return true;
    }
    const int priority = task->Priority();
    if (head->task->Priority() >= priority) {
        node->next = head;
        head->prev = node;
        head = node;
        return true;
    }
    TaskNode* walk = head;
    // Stops before the first equal priority: inserting 3 into 1, 3, 5 gives 1, new 3, old 3, 5.
    while (walk->next && walk->next->task->Priority() < priority)
        walk = walk->next;
    node->prev = walk;
    node->next = walk->next;
    if (walk->next)
        walk->next->prev = node;
    walk->next = node;
    return true;
}

void TaskList::Run(double now)
{
    // The next pointer is read after the task has run, so a task it inserts further along runs in
    // this same pass.
    for (cursor = head; cursor; cursor = cursor->next) {
        if (cursor->task->IsUpdateEnabled())
            cursor->task->Update(now);
        if (cursor->task->IsDrawEnabled())
            cursor->task->Draw();
    }
}

int TaskList::Count() const
{
    int count = 0;
    for (const TaskNode* node = head; node; node = node->next)
        ++count;
    return count;
}

void TaskList::Clear()
{
    // Tasks go first, while the nodes that point to them still exist.
    for (cursor = head; cursor; cursor = cursor->next)
        delete cursor->task;
    TaskNode* node = head;
    while (node) {
        TaskNode* next = node->next;
        delete node;
        node = next;
    }
    head = nullptr;
    cursor = nullptr;
}
