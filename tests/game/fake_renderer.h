// A renderer table for unit tests of game code: texture styles are records
// of a static table, every texture is 256 texels wide, and the drawing calls
// are recorded in the form the recording plug-in's log is read back into,
// so the text and panel readers of tests/support serve here too.
#pragma once

#include <vector>

#include "tests/support/call_log.h"

// Fills `gfx` with the fakes and empties the record.
void InstallFakeRenderer();
// Polygons handed to GFXDrawPolygon since InstallFakeRenderer.
int FakePolygonCount();
// The style record the fake hands out for style number n.
struct TexStyle* FakeTexStyle(int n);
// Recording is off after InstallFakeRenderer (long runs draw a lot).
void RecordFakeCalls(bool on);
// The calls recorded so far; ClearFakeCalls empties the record.
const std::vector<RecordedCall>& FakeCalls();
void ClearFakeCalls();
