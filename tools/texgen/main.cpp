// vorna_texgen: paints every texture of the game, the setup window's banner
// and the program icon, and writes them into the data folder:
//
//   vorna_texgen DATA_DIR [--sheet FILE.png] [--previews DIR] [--icon SIZE:FILE.png]...
//
//   DATA_DIR/textures/<name>.mip   the 38 textures of the catalogue
//   DATA_DIR/resources/banner.bmp  480 x 115, 24 bits
//   DATA_DIR/resources/icon.bmp    32 x 32, 32 bits with alpha
//
// --sheet writes a labelled contact sheet of everything; --previews one PNG
// per picture; each --icon the program icon painted at SIZE x SIZE pixels
// as an RGBA PNG (the desktop's icons). The output is the same bytes on
// every run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/texgen/catalogue.h"
#include "tools/texgen/contact_sheet.h"
#include "tools/texgen/image_files.h"
#include "tools/texgen/textures.h"

namespace {

constexpr int kWindowIconSize = 32;
constexpr int kLargestIcon = 1024;

struct IconRequest {
    int size = 0;
    std::string path;
};

struct Options {
    std::string dataDir;
    std::string sheetPath;
    std::string previewDir;
    std::vector<IconRequest> icons;
};

// "SIZE:FILE" with SIZE from 1 to kLargestIcon.
bool ParseIconRequest(const std::string& text, IconRequest& icon)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    char* end = nullptr;
    const long size = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || size < 1 || size > kLargestIcon)
        return false;
    icon = {static_cast<int>(size), text.substr(colon + 1)};
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        IconRequest icon;
        if ((arg == "--sheet" || arg == "--previews") && i + 1 < argc) {
            (arg == "--sheet" ? options.sheetPath : options.previewDir) = argv[++i];
        } else if (arg == "--icon" && i + 1 < argc) {
            if (!ParseIconRequest(argv[++i], icon)) {
                std::fprintf(stderr, "vorna_texgen: --icon takes SIZE:FILE with SIZE from 1 to %d, not '%s'\n",
                             kLargestIcon, argv[i]);
                return false;
            }
            options.icons.push_back(icon);
        } else if (!arg.empty() && arg[0] != '-' && options.dataDir.empty()) {
            options.dataDir = arg;
        } else {
            std::fprintf(stderr, "vorna_texgen: unexpected argument '%s'\n", arg.c_str());
            return false;
        }
    }
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "usage: vorna_texgen DATA_DIR [--sheet FILE.png] [--previews DIR] [--icon SIZE:FILE.png]...\n");
        return false;
    }
    return true;
}

struct FinishedTexture {
    PaintedTexture painted;
    MipImage mip;
};

// Runs every job on a few threads, each painting its textures and packing
// their mip chains. Each job writes only its own slot, so the result does not
// depend on the order in which they finish.
std::vector<std::vector<FinishedTexture>> PaintAll()
{
    const std::vector<TextureJob>& jobs = TextureJobs();
    std::vector<std::vector<FinishedTexture>> results(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            for (PaintedTexture& t : jobs[i].paint()) {
                MipImage mip = BuildMip(t.image, t.options);
                results[i].push_back({std::move(t), std::move(mip)});
            }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < count; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
    return results;
}

bool MakeFolder(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        std::fprintf(stderr, "vorna_texgen: cannot create %s: %s\n", path.string().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool Report(bool ok, const std::filesystem::path& path)
{
    if (!ok)
        std::fprintf(stderr, "vorna_texgen: cannot write %s\n", path.string().c_str());
    return ok;
}

// Paints each requested icon on a thread of its own.
std::vector<std::future<Image>> PaintIcons(const std::vector<IconRequest>& icons)
{
    std::vector<std::future<Image>> painted;
    for (const IconRequest& icon : icons)
        painted.push_back(std::async(std::launch::async, MakeIcon, icon.size));
    return painted;
}

bool WriteIcons(const std::vector<IconRequest>& icons, std::vector<std::future<Image>>& painted)
{
    bool ok = true;
    for (size_t i = 0; i < icons.size(); ++i) {
        const std::filesystem::path path(icons[i].path);
        const Image image = painted[i].get();
        if (path.has_parent_path() && !MakeFolder(path.parent_path()))
            ok = false;
        else
            ok = Report(WritePng(path.string(), image, true), path) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    const std::filesystem::path data(options.dataDir);
    if (!MakeFolder(data / "textures") || !MakeFolder(data / "resources"))
        return 1;
    if (!options.previewDir.empty() && !MakeFolder(options.previewDir))
        return 1;

    // The banner and the icon are painted alongside the textures.
    std::future<Image> banner = std::async(std::launch::async, MakeBanner);
    std::future<Image> icon = std::async(std::launch::async, MakeIcon, kWindowIconSize);
    std::vector<std::future<Image>> desktopIcons = PaintIcons(options.icons);
    std::map<std::string, MipImage> mips;
    for (std::vector<FinishedTexture>& group : PaintAll())
        for (FinishedTexture& t : group)
            mips.emplace(t.painted.name, std::move(t.mip));

    bool ok = true;
    std::vector<SheetEntry> sheet;
    for (const std::string& name : CatalogueNames()) {
        const auto it = mips.find(name);
        if (it == mips.end()) {
            std::fprintf(stderr, "vorna_texgen: no painter for texture '%s'\n", name.c_str());
            return 1;
        }
        const MipImage& mip = it->second;
        const std::filesystem::path path = data / "textures" / (name + ".mip");
        ok = Report(WriteMipFile(path.string().c_str(), mip), path) && ok;
        if (!options.previewDir.empty()) {
            const std::filesystem::path preview = std::filesystem::path(options.previewDir) / (name + ".png");
            ok = Report(WritePng(preview.string(), DecodeMipLevel(mip, 0)), preview) && ok;
        }
        sheet.push_back({name, mip});
    }

    const Image bannerImage = banner.get();
    const Image iconImage = icon.get();
    const std::filesystem::path bannerPath = data / "resources" / "banner.bmp";
    const std::filesystem::path iconPath = data / "resources" / "icon.bmp";
    ok = Report(WriteBmp(bannerPath.string(), bannerImage, false), bannerPath) && ok;
    ok = Report(WriteBmp(iconPath.string(), iconImage, true), iconPath) && ok;
    if (!options.previewDir.empty()) {
        const std::filesystem::path dir(options.previewDir);
        ok = Report(WritePng((dir / "banner.png").string(), bannerImage), dir / "banner.png") && ok;
        ok = Report(WritePng((dir / "icon.png").string(), iconImage), dir / "icon.png") && ok;
    }
    ok = WriteIcons(options.icons, desktopIcons) && ok;
    if (!options.sheetPath.empty())
        ok = Report(WritePng(options.sheetPath, MakeContactSheet(sheet, bannerImage, iconImage)), options.sheetPath) && ok;
    return ok ? 0 : 1;
}
