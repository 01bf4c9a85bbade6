// The raster threads: they carry out a batch of drawing commands together,
// each on its own share of the rows, every command in order. The caller
// takes a share too and returns when the whole batch is done.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "raster.h"

namespace glide3x {

struct RasterCommand {
    enum Kind { DrawTriangle, ClearBuffers } kind = DrawTriangle;
    Triangle triangle;
    const Pipeline* pipeline = nullptr;
    ClipRect clip;
    ClearRequest clear;
};

void Execute(const RasterCommand& command, Framebuffer& fb, RowShare share);

class RasterThreads {
public:
    RasterThreads() = default;
    ~RasterThreads();
    RasterThreads(const RasterThreads&) = delete;
    RasterThreads& operator=(const RasterThreads&) = delete;

    // Helpers beside the caller; 0 draws everything on the caller's thread.
    void Resize(int helpers);
    int helpers() const { return static_cast<int>(workers.size()); }

    void Run(const std::vector<RasterCommand>& commands, Framebuffer& fb);

private:
    void WorkerLoop(int index, unsigned startGeneration);
    void Stop();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::vector<RasterCommand>* batch = nullptr;
    Framebuffer* target = nullptr;
    unsigned generation = 0;
    int pending = 0;
    int shareCount = 1;
    bool stopping = false;
};

}  // namespace glide3x
