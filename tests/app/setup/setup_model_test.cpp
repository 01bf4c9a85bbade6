// The setup window's behaviour: focus order, lists, check box, and which
// keys and clicks end it with which result.
#include <gtest/gtest.h>

#include <vector>

#include "app/setup/setup_dialog_model.h"

namespace {

using Key = SetupKey;

// A position in the window's own coordinates, the same ones the layout rectangles use.
struct Point {
    int x, y;
};

// Halves are rounded down, so the point lies inside any rectangle that is at least one pixel wide
// and high.
Point Centre(const DialogRect& r)
{
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Press and release at the same point, which is what a button needs before it acts.
void Click(SetupDialogModel& model, Point p)
{
    model.MouseDown(p.x, p.y);
    model.MouseUp(p.x, p.y);
}

// The middle of row `index` in the list that belongs to `list`, taken from the layout so that the
// tests hold no pixel positions.
Point ListItem(SetupControl list, int index)
{
    return Centre(setup_layout::ComboListRow(SetupDialogModel::List(list).rect, index));
}

// Sends the keys in order without Shift. Keys that come after the one that ends the window are
// still sent, and the model has to ignore them.
void Press(SetupDialogModel& model, const std::vector<Key>& keys)
{
    for (Key key : keys)
        model.PressKey(key);
}

// Enter starts the game from the renderer list, which has the focus at first, and from the check
// box. Space does so only by way of the focused button.
TEST(SetupModel, StartingUntouchedGivesGlideAt640x480FullScreen)
{
    const std::vector<std::vector<Key>> ways = {
        {Key::Enter},
        {Key::Tab, Key::Space},  // Space on "Start Vorna!"
        {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Enter},  // Enter from the check box
    };
    for (const auto& keys : ways) {
        SetupDialogModel model(StartupSettings{});
        Press(model, keys);
        // The outcome is checked first, since the choices matter only once the window has ended
        // with Start.
        ASSERT_EQ(model.outcome(), SetupOutcome::Start);
        const StartupSettings s = model.Choices();
        EXPECT_EQ(s.rendererIndex, 0);
        EXPECT_EQ(s.resolutionIndex, 0);
        EXPECT_FALSE(s.windowed);
    }
    // The same result by mouse, with no key pressed.
    SetupDialogModel clicked(StartupSettings{});
    Click(clicked, Centre(setup_layout::kStartButton));
    EXPECT_EQ(clicked.outcome(), SetupOutcome::Start);
    EXPECT_EQ(clicked.Choices().resolutionIndex, 0);
}

TEST(SetupModel, Choosing1024x768GivesResolutionTwo)
{
    SetupDialogModel byKeys(StartupSettings{});
    // Three tabs reach the resolution list, two downs select index 2, and Enter starts from there
    // without going back to the button.
    Press(byKeys, {Key::Tab, Key::Tab, Key::Tab, Key::Down, Key::Down, Key::Enter});
    ASSERT_EQ(byKeys.outcome(), SetupOutcome::Start);
    EXPECT_EQ(byKeys.Choices().resolutionIndex, 2);
    EXPECT_EQ(byKeys.Choices().rendererIndex, 0);

    SetupDialogModel byMouse(StartupSettings{});
    // One click on a row both moves the focus to its list and selects the item.
    Click(byMouse, ListItem(SetupControl::ResolutionList, 2));
    EXPECT_EQ(byMouse.focus(), SetupControl::ResolutionList);
    EXPECT_EQ(byMouse.resolutionSelection(), 2);
    // Choosing in the other list must not disturb the resolution, which is read again after the
    // start.
    Click(byMouse, ListItem(SetupControl::RendererList, 1));
    Click(byMouse, Centre(setup_layout::kStartButton));
    ASSERT_EQ(byMouse.outcome(), SetupOutcome::Start);
    EXPECT_EQ(byMouse.Choices().resolutionIndex, 2);
    EXPECT_EQ(byMouse.Choices().rendererIndex, 1);
}

TEST(SetupModel, TabFollowsTheControlOrderBothWays)
{
    // The renderer list is both first and last, so walking the six entries also shows that the
    // fifth tab wraps round to the beginning.
    const std::vector<SetupControl> order = {
        SetupControl::RendererList,   SetupControl::StartButton,      SetupControl::QuitButton,
        SetupControl::ResolutionList, SetupControl::WindowedCheckBox, SetupControl::RendererList,
    };
    SetupDialogModel model(StartupSettings{});
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(model.focus(), order[i]) << "after " << i << " tabs";
        model.PressKey(Key::Tab);
    }
    SetupDialogModel back(StartupSettings{});
    // The index is unsigned, so it is tested before it is lowered: the body sees 5 down to 0 and
    // the loop ends without using a wrapped value.
    for (size_t i = order.size(); i-- > 0;) {
        EXPECT_EQ(back.focus(), order[i]) << "after " << order.size() - 1 - i << " back-tabs";
        // The second argument stands for Shift and turns Tab backwards. The first step goes from
        // the renderer list to the check box.
        back.PressKey(Key::Tab, true);
    }
    // Moving the focus, however far, does not end the window.
    EXPECT_EQ(back.outcome(), SetupOutcome::Open);
}

TEST(SetupModel, ArrowsMoveWithinAListAndStopAtItsEnds)
{
    SetupDialogModel model(StartupSettings{});
    // The first item is already selected, so Up has nowhere to go and must not wrap to the last.
    model.PressKey(Key::Up);
    EXPECT_EQ(model.rendererSelection(), 0);
    // The renderer list has two items: the first Down selects index 1 and the other two change
    // nothing.
    Press(model, {Key::Down, Key::Down, Key::Down});
    EXPECT_EQ(model.rendererSelection(), 1);
    // End goes straight to the last of the three resolutions.
    Press(model, {Key::Tab, Key::Tab, Key::Tab, Key::End});
    EXPECT_EQ(model.resolutionSelection(), 2);
    model.PressKey(Key::Up);
    EXPECT_EQ(model.resolutionSelection(), 1);
    model.PressKey(Key::Home);
    EXPECT_EQ(model.resolutionSelection(), 0);
    // Left and Right leave a list alone.
    Press(model, {Key::Right, Key::Left});
    EXPECT_EQ(model.focus(), SetupControl::ResolutionList);
    // Away from the lists, arrows move the focus.
    model.PressKey(Key::Tab);
    EXPECT_EQ(model.focus(), SetupControl::WindowedCheckBox);
    // From the check box Left goes one control back, to the resolution list. The same key inside
    // that list did nothing just above.
    model.PressKey(Key::Left);
    EXPECT_EQ(model.focus(), SetupControl::ResolutionList);
    // The tabs pass the check box and the renderer list and stop on the start button, where Up
    // moves the focus back to the renderer list.
    Press(model, {Key::Tab, Key::Tab, Key::Tab, Key::Up});  // from "Start Vorna!"
    EXPECT_EQ(model.focus(), SetupControl::RendererList);
    // That Up only moved the focus. Had it also acted on the list, the selection would have gone
    // from 1 to 0.
    EXPECT_EQ(model.rendererSelection(), 1);
    EXPECT_EQ(model.outcome(), SetupOutcome::Open);
}

TEST(SetupModel, CheckBoxTogglesBySpaceAndByClick)
{
    SetupDialogModel model(StartupSettings{});
    // Four tabs reach the check box, the last control before the order wraps.
    Press(model, {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Space});
    EXPECT_TRUE(model.windowedChecked());
    model.PressKey(Key::Space);
    EXPECT_FALSE(model.windowedChecked());

    // The square is only part of the control's rectangle, so its own centre is aimed at here.
    const Point box = Centre(setup_layout::CheckBoxSquare(setup_layout::kWindowedCheck));
    Click(model, box);
    EXPECT_TRUE(model.windowedChecked());
    // Its text counts as part of it.
    Click(model, {setup_layout::kWindowedCheck.x + 60, box.y});
    EXPECT_FALSE(model.windowedChecked());
    // The third click leaves the box checked (on, off, on), so the start below has a true value to
    // hand over.
    Click(model, box);
    model.PressKey(Key::Enter);
    ASSERT_EQ(model.outcome(), SetupOutcome::Start);
    EXPECT_TRUE(model.Choices().windowed);
}

TEST(SetupModel, EveryWayOfQuittingGivesQuit)
{
    // `act` is a plain function pointer. The lambdas in the table capture nothing, so they convert
    // to it.
    struct Way {
        const char* name;
        void (*act)(SetupDialogModel&);
    };
    const Way ways[] = {
        {"Esc", [](SetupDialogModel& m) { m.PressKey(Key::Escape); }},
        {"close box", [](SetupDialogModel& m) { m.Close(); }},
        {"click", [](SetupDialogModel& m) { Click(m, Centre(setup_layout::kQuitButton)); }},
        {"Space on Quit", [](SetupDialogModel& m) { Press(m, {Key::Tab, Key::Tab, Key::Space}); }},
        {"Enter on Quit", [](SetupDialogModel& m) { Press(m, {Key::Tab, Key::Tab, Key::Enter}); }},
        {"Esc after choosing", [](SetupDialogModel& m) { Press(m, {Key::Down, Key::Escape}); }},
    };
    for (const Way& way : ways) {
        // Each way gets a fresh model, because one that has ended takes no more input.
        SetupDialogModel model(StartupSettings{});
        way.act(model);
        EXPECT_EQ(model.outcome(), SetupOutcome::Quit) << way.name;
    }
}

// The press gives the button the focus and holds it, but the release decides. The button looks
// pressed only while the pointer is over it, and it can be left and entered again before the
// release.
TEST(SetupModel, AButtonActsOnlyWhenReleasedOverItself)
{
    SetupDialogModel model(StartupSettings{});
    const Point quit = Centre(setup_layout::kQuitButton);
    model.MouseDown(quit.x, quit.y);
    EXPECT_TRUE(model.IsButtonHeld(SetupControl::QuitButton));
    EXPECT_EQ(model.focus(), SetupControl::QuitButton);
    const Point start = Centre(setup_layout::kStartButton);
    model.MouseMove(start.x, start.y);
    EXPECT_FALSE(model.IsButtonHeld(SetupControl::QuitButton));  // pops out while away
    // One pixel below the centre is still inside the button, so the held look comes back without a
    // new press.
    model.MouseMove(quit.x, quit.y + 1);
    EXPECT_TRUE(model.IsButtonHeld(SetupControl::QuitButton));
    model.MouseMove(start.x, start.y);
    // The release is over Start, but the press was on Quit, so neither button acts and the window
    // stays open.
    model.MouseUp(start.x, start.y);
    EXPECT_EQ(model.outcome(), SetupOutcome::Open);
    EXPECT_FALSE(model.IsButtonHeld(SetupControl::QuitButton));
    // Clicks on nothing in particular change nothing.
    Click(model, {2, 2});
    Click(model, Centre(setup_layout::kBanner));
    EXPECT_EQ(model.outcome(), SetupOutcome::Open);
    // The focus is still where the first press put it. Clicking empty space or the banner does not
    // take it away.
    EXPECT_EQ(model.focus(), SetupControl::QuitButton);
}

// The model takes indexes as they come and has to cope with ones that no list item has.
TEST(SetupModel, CommandLineChoicesPreFillAndUnknownValuesFallBackToTheFirstItem)
{
    SetupDialogModel model(StartupSettings{1, 2, true});
    EXPECT_EQ(model.rendererSelection(), 1);
    EXPECT_EQ(model.resolutionSelection(), 2);
    EXPECT_TRUE(model.windowedChecked());
    model.PressKey(Key::Enter);
    const StartupSettings s = model.Choices();
    EXPECT_EQ(s.rendererIndex, 1);
    EXPECT_EQ(s.resolutionIndex, 2);
    EXPECT_TRUE(s.windowed);

    // Renderers run from 0 to 1 and resolutions from 0 to 2. Both 7 and -3 fall outside and give
    // item 0, not the nearest end of the list, which for 7 would be 1.
    SetupDialogModel odd(StartupSettings{7, -3, false});
    EXPECT_EQ(odd.rendererSelection(), 0);
    EXPECT_EQ(odd.resolutionSelection(), 0);
}

TEST(SetupModel, NothingChangesOnceTheWindowHasEnded)
{
    SetupDialogModel model(StartupSettings{});
    model.PressKey(Key::Escape);
    // Before the end these keys would have changed the selection, moved the focus and started the
    // game.
    Press(model, {Key::Down, Key::Tab, Key::Enter});
    Click(model, Centre(setup_layout::kStartButton));
    // The first outcome stands: neither the Enter nor the click on Start turns Quit into Start.
    EXPECT_EQ(model.outcome(), SetupOutcome::Quit);
    EXPECT_EQ(model.rendererSelection(), 0);
    EXPECT_EQ(model.focus(), SetupControl::RendererList);
}

TEST(SetupModel, ListsHoldTheirItemsInOrder)
{
    const SetupList renderers = SetupDialogModel::List(SetupControl::RendererList);
    // The count is asserted before the items are indexed. The order matters because the stored
    // choice is an index into this list.
    ASSERT_EQ(renderers.count, 2);
    EXPECT_STREQ(renderers.items[0], "Glide 3x (3DFX Only!)");
    EXPECT_STREQ(renderers.items[1], "OpenGL");
    const SetupList resolutions = SetupDialogModel::List(SetupControl::ResolutionList);
    ASSERT_EQ(resolutions.count, 3);
    EXPECT_STREQ(resolutions.items[0], "640x480");
    EXPECT_STREQ(resolutions.items[1], "800x600");
    EXPECT_STREQ(resolutions.items[2], "1024x768");
    // Every item's row lies inside its list, the first on top.
    for (SetupControl c : {SetupControl::RendererList, SetupControl::ResolutionList}) {
        const SetupList list = SetupDialogModel::List(c);
        // The box that holds the rows is worked out from the same rectangle as the rows, so the
        // two have to agree for each item up to the last.
        const DialogRect box = setup_layout::ComboList(list.rect);
        for (int i = 0; i < list.count; ++i) {
            const DialogRect row = setup_layout::ComboListRow(list.rect, i);
            EXPECT_GE(row.y, box.y);
            EXPECT_LE(row.y + row.h, box.y + box.h) << list.items[i];
        }
    }
}

}  // namespace
