// vorna_panel_contrast: prints the contrast of every text on a panel in one
// frame, from a screenshot of the frame and the recording plug-in's log of
// a run with the same seed, script and time step:
//
//   vorna_panel_contrast SHOT.png CALLS.log FRAME
//
// One line per text: its colour, the luminance of the panel behind it and
// the contrast ratio, the same for the ground right behind its strokes (-1
// for white and grey text), and the text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/call_log.h"
#include "tests/support/panel_contrast.h"
#include "tests/support/png_image.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vorna_panel_contrast SHOT.png CALLS.log FRAME\n");
        return 2;
    }
    RgbImage shot;
    if (!ReadPng(argv[1], shot)) {
        std::fprintf(stderr, "vorna_panel_contrast: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const int frame = std::atoi(argv[3]);
    const std::vector<RecordedCall> calls = FrameCalls(ReadCallLog(argv[2]), frame);
    if (calls.empty()) {
        std::fprintf(stderr, "vorna_panel_contrast: no frame %s in %s\n", argv[3], argv[2]);
        return 1;
    }
    for (const TextContrast& c : PanelTextContrasts(shot, calls))
        std::printf("%3.0f %3.0f %3.0f  %.4f  %5.2f : 1  strokes %.4f  %5.2f : 1  %s\n", c.r, c.g, c.b, c.background,
                    c.ratio, c.strokeGround, c.strokeRatio, c.text.c_str());
    return 0;
}
