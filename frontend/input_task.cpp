#include "frontend/input_task.h"

#include <algorithm>

#include "audio/sound_system.h"
#include "game/camera_task.h"
#include "game/game_world.h"
#include "kernel/keyboard.h"
#include "kernel/object_registry.h"
#include "kernel/virtual_keys.h"

namespace {

constexpr int kVolumeStep = 10;
constexpr int kLetterN = 'N';
constexpr int kLetterY = 'Y';
// Leaving the credits looks at every key code but the last.
constexpr int kLastCreditsKey = 254;

// What one update works on: the task and the objects it changes.
struct Input {
    InputTask& task;
    InputTask::ClickFunction click;
    SoundSystem* sound;
    CameraTask* camera;

    void Click() const
    {
        if (click)
            click();
    }

    // On a waiting report of `key`: consumes it, switches to `next`, clicks.
    bool Go(int key, FrontEndMode next) const
    {
        if (!KeyPressed(key))
            return false;
        task.SetMode(next);
        Click();
        return true;
    }

    // On a waiting report of `key`: moves one of the sound system's volumes
    // by `step` within 0 to 100, applies it with `apply`, clicks.
    void StepVolume(int key, int step, int SoundSystem::*volume, void (SoundSystem::*apply)(int)) const
    {
        if (!KeyPressed(key))
            return;
        if (sound) {
            sound->*volume = std::clamp(sound->*volume + step, 0, 100);
            (sound->*apply)(sound->*volume);
        }
        Click();
    }

    void StepEffectsVolume(int key, int step) const
    {
        StepVolume(key, step, &SoundSystem::effectsVolume, &SoundSystem::SetEffectsVolume);
    }

    void StepMusicVolume(int key, int step) const
    {
        StepVolume(key, step, &SoundSystem::musicVolume, &SoundSystem::SetMusicVolume);
    }
};

void MainMenuStartGame(const Input& in)
{
    in.Go(Vk::Down, MenuContinue);
    in.Go(Vk::Enter, InGame);
}

void MainMenuContinue(const Input& in)
{
    in.Go(Vk::Down, MenuSetup);
    in.Go(Vk::Up, MenuStartGame);
    if (KeyPressed(Vk::Enter)) {
        // The game resumes at the level where the last one ended.
        if (GameWorld* world = ObjectRegistry::Get<GameWorld>(GameWorldSlot))
            world->PrepareContinue();
        in.task.SetMode(InGame);
        in.Click();
    }
}

void MainMenuSetup(const Input& in)
{
    in.Go(Vk::Down, MenuCredits);
    in.Go(Vk::Up, MenuContinue);
    in.Go(Vk::Enter, SetupSound);
}

void MainMenuCredits(const Input& in)
{
    in.Go(Vk::Up, MenuSetup);
    in.Go(Vk::Down, MenuQuit);
    in.Go(Vk::Enter, CreditsScreen);
}

void MainMenuQuit(const Input& in, InputTask::QuitFunction quit)
{
    in.Go(Vk::Up, MenuCredits);
    if (KeyPressed(Vk::Enter) && quit)
        quit();
}

void QuestionToQuit(const Input& in)
{
    in.Go(kLetterN, InGame);
    in.Go(kLetterY, MenuStartGame);
}

// Any key held leaves the credits; each one found clicks. The report is
// consumed so that the key does not act again on the menu in the next frame
// (Enter would start a game at once).
void Credits(const Input& in)
{
    for (int key = 0; key <= kLastCreditsKey; ++key) {
        if (KeyDown(key)) {
            KeyPressed(key);
            in.task.SetMode(MenuStartGame);
            in.Click();
        }
    }
}

void SetupSoundLine(const Input& in)
{
    in.Go(Vk::Down, SetupMusic);
    in.StepEffectsVolume(Vk::Right, kVolumeStep);
    in.StepEffectsVolume(Vk::Left, -kVolumeStep);
    in.Go(Vk::Escape, MenuStartGame);
}

void SetupMusicLine(const Input& in)
{
    in.Go(Vk::Up, SetupSound);
    in.StepMusicVolume(Vk::Right, kVolumeStep);
    in.StepMusicVolume(Vk::Left, -kVolumeStep);
    in.Go(Vk::Escape, MenuStartGame);
    in.Go(Vk::Down, SetupCamera);
}

void SetupCameraLine(const Input& in)
{
    in.Go(Vk::Up, SetupMusic);
    in.Go(Vk::Escape, MenuStartGame);
    // One toggle a frame: the first of the three keys found is taken, the
    // others stay waiting.
    if (KeyPressed(Vk::Enter) || KeyPressed(Vk::Left) || KeyPressed(Vk::Right)) {
        if (in.camera)
            in.camera->SetNearCamera(!in.camera->IsNearCamera());
        in.Click();
    }
}

void PlayClick()
{
    if (SoundSystem* sound = ObjectRegistry::Get<SoundSystem>(SoundSystemSlot))
        sound->PlayEffect(TagHitEffect);
}

}  // namespace

InputTask::InputTask() : click(PlayClick)
{
    SetEnabled(false, true);
}

void InputTask::Update(double now)
{
    (void)now;
    const Input in{*this, click, ObjectRegistry::Get<SoundSystem>(SoundSystemSlot),
                   ObjectRegistry::Get<CameraTask>(CameraTaskSlot)};
    switch (mode()) {
    case MenuStartGame: MainMenuStartGame(in); break;
    case MenuContinue: MainMenuContinue(in); break;
    case MenuSetup: MainMenuSetup(in); break;
    case MenuCredits: MainMenuCredits(in); break;
    case MenuQuit: MainMenuQuit(in, quit); break;
    case InGame: in.Go(Vk::Escape, QuitQuestion); break;
    case QuitQuestion: QuestionToQuit(in); break;
    case CreditsScreen: Credits(in); break;
    case SetupSound: SetupSoundLine(in); break;
    case SetupMusic: SetupMusicLine(in); break;
    case SetupCamera: SetupCameraLine(in); break;
    }
}
