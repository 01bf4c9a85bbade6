// The browser's side of app/page.h: each function hands over to the page's
// script (tools/web/page/vorna-page.js, `Module.vornaPage`).
#include <emscripten.h>

#include "app/page.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/main_loop.h"
#include "plugins/common/resolution.h"

namespace {

std::function<void(int, const StartupSettings&)> setupChosen;

struct PageLoop {
    MainLoopSteps* steps;
    std::function<void(int)> ended;
};

void LoopTurn(void* arg)
{
    auto* page = static_cast<PageLoop*>(arg);
    int code = 0;
    if (StepMainLoop(page->steps, code))
        return;
    emscripten_cancel_main_loop();
    const std::function<void(int)> ended = std::move(page->ended);
    delete page;
    ended(code);
}

// "640x480,800x600,..." for the form's list.
std::string ResolutionList()
{
    std::string list;
    for (const Resolution& r : kResolutions)
        list += std::string(list.empty() ? "" : ",") + r.name;
    return list;
}

constexpr bool kOpenGLLinked =
#if defined(VORNA_LINKED_OPENGL)
    true;
#else
    false;
#endif

}  // namespace

// Called by the page's form.
extern "C" EMSCRIPTEN_KEEPALIVE void vorna_setup_chosen(int outcome, int renderer, int resolution, int windowed)
{
    const StartupSettings choices{renderer, resolution, windowed != 0};
    const auto chosen = std::move(setupChosen);
    setupChosen = nullptr;
    if (chosen)
        chosen(outcome, choices);
}

void ShowSetupInPage(const StartupSettings& settings,
                     std::function<void(int outcome, const StartupSettings& choices)> chosen)
{
    setupChosen = std::move(chosen);
    const std::string resolutions = ResolutionList();
    EM_ASM({ Module.vornaPage.showSetup($0, $1, $2, UTF8ToString($3), $4); }, settings.rendererIndex,
           settings.resolutionIndex, settings.windowed, resolutions.c_str(), kOpenGLLinked);
}

void RunLoopInPage(Engine& engine, const LoopControl& control, std::function<void(int code)> ended)
{
    auto* page = new PageLoop{BeginMainLoop(engine, control), std::move(ended)};
    // 0 frames a second: on the browser's own frame callback.
    emscripten_set_main_loop_arg(LoopTurn, page, 0, 0);
    // For measuring: each frame as soon as the last has run, never waiting
    // for the display (the browser still gets its turn between frames).
    if (const char* pacing = std::getenv("VORNA_PAGE_PACING"); pacing && std::strcmp(pacing, "unpaced") == 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
}

void EndPage(int code)
{
    EM_ASM({ Module.vornaPage.ended($0); }, code);
}

void KeepUserFilesInPage()
{
    EM_ASM({ Module.vornaPage.keepUserFiles(); });
}

void OfferDownloadInPage(const std::string& path)
{
    EM_ASM({ Module.vornaPage.offerDownload(UTF8ToString($0)); }, path.c_str());
}
