/*
 * Draws whichever front-end page the InputTask's mode calls for. Draw() reads the mode afresh each
 * time and hands it to one of two page functions, which share the panel, title, marker and line
 * helpers. Nothing is kept between calls: the highlight follows from the mode, and the setup
 * values are read from the sound system and camera task found in the object registry. Positions
 * are offsets from the screen centre, with y growing upward.
 */
#include "frontend/menu_task.h"

#include <cstdio>
#include <cstring>

#include "audio/sound_system.h"
#include "environment/text.h"
#include "frontend/input_task.h"
#include "game/camera_task.h"
#include "kernel/object_registry.h"

const char* const MenuTask::kByLine = "By the Vorna team.";

namespace {

// A selectable line: white when highlighted, grey otherwise.
void Line(const char* text, float x, float y, bool highlighted)
{
    DrawString(text, x, y, 1.0f, highlighted ? kTextWhite : kTextGrey);
}

void Marker(float cx, float y)
{
    DrawString(">", cx - 120.0f, y, 1.0f, kTextRed);
}

// Panel, title and by-line: the same on both pages.
void Frame(float cx, float cy)
{
    DrawPanel(cx - 130.0f, cy + 145.0f, cx + 130.0f, cy - 145.0f);
    DrawString("Vorna", cx - 50.0f, cy + 110.0f, 1.0f, kTextRed);
    DrawString(MenuTask::kByLine, cx - 90.0f, cy + 95.0f, 0.5f, kTextRed);
}

// One row of the main menu: `dy` places both its text and its marker, and `mode` is the mode that
// highlights it. A new row also needs its mode among the cases in Draw() that lead to this page.
struct MenuLine {
    const char* text;
    float dy;
    FrontEndMode mode;
};

// Top to bottom.
constexpr MenuLine kMainMenu[] = {
    {"Start Game", 40.0f, MenuStartGame}, {"Continue", 0.0f, MenuContinue}, {"Setup", -40.0f, MenuSetup},
    {"Credits", -80.0f, MenuCredits},     {"Quit", -120.0f, MenuQuit},
};

void DrawMainMenu(FrontEndMode mode, float cx, float cy)
{
    Frame(cx, cy);
    for (const MenuLine& line : kMainMenu)
        if (line.mode == mode)
            Marker(cx, cy + line.dy);
    for (const MenuLine& line : kMainMenu)
        Line(line.text, cx - 100.0f, cy + line.dy, line.mode == mode);
}

void DrawSetupPage(FrontEndMode mode, float cx, float cy)
{
    const SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot);
    const CameraTask* camera = ObjectRegistry::Get<CameraTask>(CameraTaskSlot);

    Frame(cx, cy);
    DrawString("Volume", cx - 60.0f, cy + 40.0f, 1.0f, kTextRed);
    DrawString("Camera", cx - 60.0f, cy - 80.0f, 1.0f, kTextRed);

    char soundText[32];
    char musicText[32];
    // Integer division turns a volume of 55 into 5 and 100 into 10; without a sound system both
    // lines show 0.
    std::snprintf(soundText, sizeof soundText, "Sound %d", sound ? sound->effectsVolume / 10 : 0);
    std::snprintf(musicText, sizeof musicText, "Music %d", sound ? sound->musicVolume / 10 : 0);
    const char* cameraText = camera && camera->IsNearCamera() ? "Near" : "Far";

    // These offsets must match the rows drawn below: 0 for sound, -40 for music, -120 for the
    // camera.
    const float markerDy = mode == SetupSound ? 0.0f : mode == SetupMusic ? -40.0f : -120.0f;
    Marker(cx, cy + markerDy);
    Line(soundText, cx - 70.0f, cy, mode == SetupSound);
    Line(musicText, cx - 70.0f, cy - 40.0f, mode == SetupMusic);
    // Centres the word by moving left 10 units a character: "Near" starts at cx - 40, "Far" at cx
    // - 30.
    const float cameraX = cx - 10.0f * static_cast<float>(std::strlen(cameraText));
    Line(cameraText, cameraX, cy - 120.0f, mode == SetupCamera);
    DrawString("Press ESC to go back", cx - 100.0f, cy - 140.0f, 0.5f, kTextWhite);
}

}  // namespace

MenuTask::MenuTask()
{
    SetEnabled(true, false);
}

void MenuTask::Draw()
{
    const InputTask* input = ObjectRegistry::Get<InputTask>(InputTaskSlot);
    if (!input)
        return;
    const FrontEndMode mode = input->mode();
    const float cx = ScreenCenterX();
    const float cy = ScreenCenterY();
    switch (mode) {
    case MenuStartGame:
    case MenuCredits:
    case MenuQuit:
    case MenuSetup:
    case MenuContinue: DrawMainMenu(mode, cx, cy); break;
    case SetupSound:
    case SetupMusic:
    case SetupCamera: DrawSetupPage(mode, cx, cy); break;
    // Any other mode has no page here, so nothing is drawn.
    default: break;
    }
}
