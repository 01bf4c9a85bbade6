// xmrender: renders an XM module to a 16-bit stereo WAV file with libxmp,
// for listening to the generated music.
//
//   xmrender IN.xm OUT.wav [SECONDS]
//
// Without SECONDS it renders the song once to its end (until it loops).
#include <xmp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tools/audiogen/wav_writer.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: xmrender IN.xm OUT.wav [SECONDS]\n");
        return 2;
    }
    const int rate = 44100;
    const double seconds = argc == 4 ? std::atof(argv[3]) : 0.0;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, argv[1]) != 0) {
        std::fprintf(stderr, "xmrender: cannot load %s\n", argv[1]);
        xmp_free_context(ctx);
        return 1;
    }
    xmp_start_player(ctx, rate, 0);
    std::vector<int16_t> pcm;
    std::vector<int16_t> buffer(2048 * 2);
    const size_t limit = seconds > 0 ? static_cast<size_t>(seconds * rate) * 2 : static_cast<size_t>(600) * rate * 2;
    xmp_frame_info info;
    while (pcm.size() < limit) {
        if (xmp_play_buffer(ctx, buffer.data(), static_cast<int>(buffer.size() * 2), seconds > 0 ? 0 : 1) != 0) break;
        pcm.insert(pcm.end(), buffer.begin(), buffer.end());
        xmp_get_frame_info(ctx, &info);
        if (seconds <= 0 && info.loop_count > 0) break;
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    if (pcm.size() > limit) pcm.resize(limit);
    const std::vector<uint8_t> bytes = audiogen::WriteWav16(pcm, 2, rate);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
