// The virtual controller's steps of one frame, carried out in one pass to
// the controller they leave: the device events SDL is given are those of the
// frame's net change, never one per plug and pull (each pull costs SDL time
// for every device event still waiting).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/keys/virtual_controller.h"

namespace {

using Step = VirtualControllerStep;

Step Of(Step::Kind kind, int index = 0, int value = 0) { return Step{1, kind, index, value}; }

std::vector<Step> Repeated(const std::vector<Step>& pair, int times)
{
    std::vector<Step> steps;
    for (int i = 0; i < times; ++i)
        steps.insert(steps.end(), pair.begin(), pair.end());
    return steps;
}

int Waiting(Uint32 type) { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type); }

class VirtualController : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // Carries out `steps` as one frame from a start with or without the
    // controller, counting the device events of that frame alone.
    void Frame(bool attachedAtStart, const std::vector<Step>& steps)
    {
        const Step plug = Of(Step::Attach), pull = Of(Step::Detach);
        ApplyVirtualControllerSteps(attachedAtStart ? &plug : &pull, 1);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ApplyVirtualControllerSteps(steps.data(), steps.size());
        added = Waiting(SDL_JOYDEVICEADDED);
        removed = Waiting(SDL_JOYDEVICEREMOVED);
        attached = SDL_NumJoysticks() == 1;
        ApplyVirtualControllerSteps(&pull, 1);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    int added = 0, removed = 0;
    bool attached = false;
};

TEST_F(VirtualController, AFramesPlugsAndPullsGiveOnlyTheirNetChange)
{
    const Step plug = Of(Step::Attach), pull = Of(Step::Detach);
    std::vector<Step> plugged = Repeated({plug, pull}, 20000);
    plugged.push_back(plug);
    std::vector<Step> pulled = Repeated({pull, plug}, 20000);
    pulled.push_back(pull);
    const struct {
        const char* what;
        bool attachedAtStart;
        std::vector<Step> steps;
        int added, removed;
        bool attached;
    } cases[] = {
        {"20000 plugs and pulls, then a plug", false, plugged, 1, 0, true},
        {"20000 pulls and plugs, then a pull", true, pulled, 0, 1, false},
        {"a pull and a plug: a new controller", true, {pull, plug}, 1, 1, true},
        {"a plug and a pull: nothing", false, {plug, pull}, 0, 0, false},
        {"a plug while plugged in: nothing", true, {plug}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Frame(c.attachedAtStart, c.steps);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(attached, c.attached);
    }
}

// Inputs reach the controller left at the frame's end, set on it in their
// order; those on a controller pulled out within the frame go with it.
TEST_F(VirtualController, InputsReachTheControllerLeftAtTheEnd)
{
    const Step plug = Of(Step::Attach), pull = Of(Step::Detach);
    const Step aDown = Of(Step::Button, SDL_CONTROLLER_BUTTON_A, 1), aUp = Of(Step::Button, SDL_CONTROLLER_BUTTON_A, 0);
    const Step bDown = Of(Step::Button, SDL_CONTROLLER_BUTTON_B, 1);
    std::vector<Step> steps = {plug, aDown, bDown, pull, plug, aUp, aDown};
    ApplyVirtualControllerSteps(steps.data(), steps.size());
    SDL_Joystick* joystick = SDL_JoystickOpen(0);  // one more hold on the same device
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickUpdate();
    EXPECT_EQ(SDL_JoystickGetButton(joystick, SDL_CONTROLLER_BUTTON_A), 1);
    EXPECT_EQ(SDL_JoystickGetButton(joystick, SDL_CONTROLLER_BUTTON_B), 0) << "set on the controller pulled out";
    SDL_JoystickClose(joystick);
    ApplyVirtualControllerSteps(&pull, 1);
}

}  // namespace
