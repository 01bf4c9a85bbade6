// Reading the recording plug-in's call log.
#pragma once

#include <string>
#include <vector>

#include "plugins/common/gfx_api.h"

struct RecordedCall {
    std::string name;               // GFXDrawPolygon, GFXClearBuffer, ...
    std::vector<std::string> args;  // the words after the name (polygons: the count)
    std::vector<GfxVertex> vertices;  // GFXDrawPolygon and GFXDrawLine
};

std::vector<RecordedCall> ReadCallLog(const std::string& path);

// The calls between the n-th GFXClearBuffer (from 1) and the GFXSwapBuffer
// after it, both excluded. Empty when there are fewer frames.
std::vector<RecordedCall> FrameCalls(const std::vector<RecordedCall>& calls, int frame);

// Names only, in order (handy for order checks).
std::vector<std::string> CallNames(const std::vector<RecordedCall>& calls);
