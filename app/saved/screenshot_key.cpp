/*
 * Saves the screen as a PNG in the first folder that works. SaveScreenshotNow takes the time once,
 * has FreeName look for an unused name built by ScreenshotFileName, and gives the path to the
 * renderer. A folder that fails at any of these steps is passed over for the next, and the outcome
 * goes to stderr and to a notice.
 */
#include "app/saved/screenshot_key.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/page.h"
#include "app/saved/user_folders.h"
#include "frontend/notice_line.h"
#include "scene/renderer_functions.h"

namespace fs = std::filesystem;

namespace {

// Names tried in one second before the folder counts as unusable.
constexpr int kMostAttempts = 100;

// A name in `folder` that no file has yet; empty when none is found.
std::string FreeName(const fs::path& folder, const std::tm& time)
{
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        const fs::path path = folder / ScreenshotFileName(time, attempt);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken. A name
        // whose status cannot be read is not not_found either, and is passed over.
        if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
            return path.string();
    }
    return {};
}

}  // namespace

std::string ScreenshotFileName(const std::tm& time, int attempt)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time);
    std::string name = std::string("vorna-") + stamp;
    // A third picture within one second ends in "-3.png".
    if (attempt > 1)
        name += "-" + std::to_string(attempt);
    return name + ".png";
}

void SaveScreenshotNow()
{
    // The renderer may leave this function unset; asking first avoids creating folders for
    // nothing.
    if (!gfx.GFXSaveScreenshot) {
        std::fprintf(stderr, "vorna: this renderer cannot save screenshots\n");
        PostNotice("This renderer cannot save screenshots");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::vector<std::string> folders = ScreenshotFolders();
    std::string tried;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // A folder that already exists sets no error. One that cannot be made gives an empty path,
        // which skips the renderer call.
        const std::string path = ec ? std::string() : FreeName(folder, local);
        if (!path.empty() && gfx.GFXSaveScreenshot(path.c_str())) {
            std::fprintf(stderr, "vorna: screenshot saved as %s\n", path.c_str());
            PostNotice("Screenshot saved: " + fs::path(path).filename().string());
            OfferDownloadInPage(path);
            return;
        }
        // Collects the failed folders for the one message after the loop.
        tried += (tried.empty() ? "" : ", ") + folder;
    }
    if (folders.empty())
        std::fprintf(stderr, "vorna: cannot save a screenshot: no home folder is known\n");
    else
        std::fprintf(stderr, "vorna: cannot save a screenshot in %s\n", tried.c_str());
    PostNotice("The screenshot could not be saved");
}
