#include "raster_threads.h"

namespace glide3x {

void Execute(const RasterCommand& command, Framebuffer& fb, RowShare share)
{
    if (command.kind == RasterCommand::ClearBuffers)
        ClearRect(command.clear, fb, share);
    else
        RasterizeTriangle(command.triangle, *command.pipeline, command.clip, fb, share);
}

RasterThreads::~RasterThreads() { Stop(); }

void RasterThreads::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers)
        t.join();
    workers.clear();
    stopping = false;
}

void RasterThreads::Resize(int helpers)
{
    if (helpers < 0)
        helpers = 0;
    if (helpers == this->helpers())
        return;
    Stop();
    for (int i = 0; i < helpers; ++i)
        workers.emplace_back(&RasterThreads::WorkerLoop, this, i + 1, generation);
}

void RasterThreads::Run(const std::vector<RasterCommand>& commands, Framebuffer& fb)
{
    if (commands.empty())
        return;
    const int shares = helpers() + 1;
    if (shares == 1) {
        for (const RasterCommand& c : commands)
            Execute(c, fb, RowShare{0, 1});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        batch = &commands;
        target = &fb;
        pending = helpers();
        shareCount = shares;
        ++generation;
    }
    wake.notify_all();
    for (const RasterCommand& c : commands)
        Execute(c, fb, RowShare{0, shares});
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return pending == 0; });
    batch = nullptr;
    target = nullptr;
}

void RasterThreads::WorkerLoop(int index, unsigned startGeneration)
{
    unsigned seen = startGeneration;
    for (;;) {
        const std::vector<RasterCommand>* work;
        Framebuffer* fb;
        int shares;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping)
                return;
            seen = generation;
            work = batch;
            fb = target;
            shares = shareCount;
        }
        for (const RasterCommand& c : *work)
            Execute(c, *fb, RowShare{index, shares});
        {
            std::lock_guard<std::mutex> lock(mutex);
            --pending;
        }
        done.notify_one();
    }
}

}  // namespace glide3x
