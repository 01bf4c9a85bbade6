/*
 * Keeps the setup window's state and turns keys and mouse points into focus moves, list selections
 * and a final outcome. Keys act on the focused control; mouse points go through HitTest, which
 * shares the tab order table and the layout rectangles with the drawing. A click on a button spans
 * two calls: MouseDown records the target and MouseUp presses it. Once the outcome leaves Open,
 * further keys and mouse presses change nothing, and the caller reads Choices after Start.
 */
#include "app/setup/setup_dialog_model.h"

#include <array>
#include <cstddef>

#include "plugins/common/resolution.h"

namespace {

// Used for focus moves and also as the search order of HitTest, so its order counts in both.
constexpr SetupControl kTabOrder[kSetupControlCount] = {
    SetupControl::RendererList, SetupControl::StartButton, SetupControl::QuitButton,
    SetupControl::ResolutionList, SetupControl::WindowedCheckBox,
};

int TabPosition(SetupControl control)
{
    for (int i = 0; i < kSetupControlCount; ++i)
        if (kTabOrder[i] == control)
            return i;
    return 0;
}

// An index out of range becomes 0, not the nearest item: with two renderers, both -1 and 2 give 0.
// Select clamps instead.
int ValidOrFirst(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

// The names of the resolutions, in their order.
const char* const* ResolutionItems()
{
    // Built once, on the first call. Being static, the array outlives every SetupList that points
    // into it.
    static const std::array<const char*, kResolutionCount> names = [] {
        std::array<const char*, kResolutionCount> items{};
        for (int i = 0; i < kResolutionCount; ++i)
            items[static_cast<std::size_t>(i)] = kResolutions[i].name;
        return items;
    }();
    return names.data();
}

}  // namespace

SetupDialogModel::SetupDialogModel(const StartupSettings& initial)
{
    selection[0] = ValidOrFirst(initial.rendererIndex, kRendererCount);
    selection[1] = ValidOrFirst(initial.resolutionIndex, kResolutionCount);
    windowed = initial.windowed;
}

// Anything but the resolution list gets the renderer list, so callers check IsList first where the
// control may be a button.
SetupList SetupDialogModel::List(SetupControl list)
{
    if (list == SetupControl::ResolutionList)
        return {ResolutionItems(), kResolutionCount, setup_layout::kResolutionCombo};
    return {kRendererItems, kRendererCount, setup_layout::kRendererCombo};
}

DialogRect SetupDialogModel::ControlRect(SetupControl control)
{
    switch (control) {
    case SetupControl::RendererList:
        return setup_layout::kRendererCombo;
    case SetupControl::StartButton:
        return setup_layout::kStartButton;
    case SetupControl::QuitButton:
        return setup_layout::kQuitButton;
    case SetupControl::ResolutionList:
        return setup_layout::kResolutionCombo;
    case SetupControl::WindowedCheckBox:
        return setup_layout::kWindowedCheck;
    }
    return {};
}

bool SetupDialogModel::IsList(SetupControl control) const
{
    return control == SetupControl::RendererList || control == SetupControl::ResolutionList;
}

int& SetupDialogModel::SelectionOf(SetupControl list)
{
    return selection[list == SetupControl::ResolutionList ? 1 : 0];
}

void SetupDialogModel::MoveFocus(int step)
{
    // Adding the count keeps the remainder from going negative: back from position 0 gives (0 - 1
    // + 5) % 5 = 4, the check box, and forward from 4 gives 0.
    const int position = (TabPosition(focused) + step + kSetupControlCount) % kSetupControlCount;
    focused = kTabOrder[position];
}

void SetupDialogModel::Select(SetupControl list, int index)
{
    // Clamps to the ends without wrapping, so Down on the last item or Up on the first leaves the
    // selection where it is.
    const int count = List(list).count;
    if (index < 0)
        index = 0;
    if (index >= count)
        index = count - 1;
    SelectionOf(list) = index;
}

void SetupDialogModel::Press(SetupControl control)
{
    switch (control) {
    case SetupControl::StartButton:
        result = SetupOutcome::Start;
        break;
    case SetupControl::QuitButton:
        result = SetupOutcome::Quit;
        break;
    case SetupControl::WindowedCheckBox:
        windowed = !windowed;
        break;
    default:
        break;
    }
}

void SetupDialogModel::PressKey(SetupKey key, bool shift)
{
    if (result != SetupOutcome::Open)
        return;
    // A key abandons a mouse press in progress: after pressing the mouse on Quit and then Tab, the
    // release does nothing.
    mouseHeld = false;
    const bool onList = IsList(focused);
    switch (key) {
    case SetupKey::Tab:
        MoveFocus(shift ? -1 : 1);
        break;
    case SetupKey::Up:
    case SetupKey::Down:
        if (onList)
            Select(focused, SelectionOf(focused) + (key == SetupKey::Up ? -1 : 1));
        else
            MoveFocus(key == SetupKey::Up ? -1 : 1);
        break;
    case SetupKey::Left:
    case SetupKey::Right:
        if (!onList)
            MoveFocus(key == SetupKey::Left ? -1 : 1);
        break;
    case SetupKey::Home:
        if (onList)
            Select(focused, 0);
        break;
    case SetupKey::End:
        if (onList)
            Select(focused, List(focused).count - 1);
        break;
    case SetupKey::Space:
        Press(focused);
        break;
    // Sets the outcome without going through Press, so Enter on the check box starts without
    // toggling it.
    case SetupKey::Enter:
        // No button is the default: Enter presses the focused button, and
        // Start from anywhere else.
        result = focused == SetupControl::QuitButton ? SetupOutcome::Quit : SetupOutcome::Start;
        break;
    case SetupKey::Escape:
        result = SetupOutcome::Quit;
        break;
    }
}

bool SetupDialogModel::HitTest(int x, int y, SetupControl& control, int& row) const
{
    // Stays -1 when the point is on a control but on no list row, such as a combo's edit field.
    row = -1;
    for (SetupControl candidate : kTabOrder) {
        if (!ControlRect(candidate).Contains(x, y))
            continue;
        control = candidate;
        if (IsList(candidate)) {
            const SetupList list = List(candidate);
            for (int i = 0; i < list.count; ++i)
                if (setup_layout::ComboListRow(list.rect, i).Contains(x, y))
                    row = i;
        }
        return true;
    }
    return false;
}

void SetupDialogModel::MouseDown(int x, int y)
{
    if (result != SetupOutcome::Open)
        return;
    SetupControl control;
    int row;
    if (!HitTest(x, y, control, row))
        return;
    // Focus moves on the press itself, even if the button is later released elsewhere. Lists also
    // select at once; only buttons and the check box wait for MouseUp.
    focused = control;
    if (IsList(control)) {
        if (row >= 0)
            Select(control, row);
        return;
    }
    mouseHeld = true;
    pointerOverTarget = true;
    mouseTarget = control;
}

void SetupDialogModel::MouseMove(int x, int y)
{
    if (!mouseHeld)
        return;
    SetupControl control;
    int row;
    // HitTest leaves `control` unset when it finds nothing, so it must come before the comparison.
    pointerOverTarget = HitTest(x, y, control, row) && control == mouseTarget;
}

void SetupDialogModel::MouseUp(int x, int y)
{
    if (result != SetupOutcome::Open || !mouseHeld)
        return;
    // Cleared before the hit test, so a release away from the target ends the hold too.
    mouseHeld = false;
    SetupControl control;
    int row;
    // A button acts only when released over itself, as it was pressed.
    if (HitTest(x, y, control, row) && control == mouseTarget)
        Press(control);
}

// Acts only while the window is open, so a close that arrives after Start cannot turn it into
// Quit.
void SetupDialogModel::Close()
{
    if (result == SetupOutcome::Open)
        result = SetupOutcome::Quit;
}

bool SetupDialogModel::IsButtonHeld(SetupControl button) const
{
    return mouseHeld && pointerOverTarget && mouseTarget == button;
}

StartupSettings SetupDialogModel::Choices() const
{
    StartupSettings settings;
    settings.rendererIndex = ValidOrFirst(selection[0], kRendererCount);
    settings.resolutionIndex = ValidOrFirst(selection[1], kResolutionCount);
    settings.windowed = windowed;
    return settings;
}
