// Fills the global renderer table with functions that record every call in
// memory, in the form the recording plug-in's log is read back into, so the
// same readers (DrawnTexts, DrawnPanels) serve both. One at a time.
#pragma once

#include <vector>

#include "tests/support/call_log.h"

class FakeRenderer {
public:
    FakeRenderer();   // installs itself into `gfx`
    ~FakeRenderer();  // empties `gfx`
    FakeRenderer(const FakeRenderer&) = delete;
    FakeRenderer& operator=(const FakeRenderer&) = delete;

    std::vector<RecordedCall> calls;
};
