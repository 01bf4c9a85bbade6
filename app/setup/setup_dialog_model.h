// SetupDialogModel: what the setup window holds and how it answers keys and
// the mouse, apart from any drawing. The window feeds it input and draws
// what it says; tests drive it directly.
#pragma once

#include <array>

#include "app/startup_settings.h"
#include "resources/setup_dialog_template.h"

// The controls that take the focus, in tab order.
enum class SetupControl { RendererList, StartButton, QuitButton, ResolutionList, WindowedCheckBox };
constexpr int kSetupControlCount = 5;

enum class SetupKey { Tab, Up, Down, Left, Right, Home, End, Space, Enter, Escape };

enum class SetupOutcome { Open, Start, Quit };

struct SetupList {
    const char* const* items;
    int count;
    DialogRect rect;
};

// Items of the renderer list; the position of an item is the value it
// gives. The resolution list shows the names of kResolutions.
inline constexpr const char* kRendererItems[kRendererCount] = {"Glide 3x (3DFX Only!)", "OpenGL"};

class SetupDialogModel {
public:
    // The lists and the check box start from `initial` (the command line's
    // choices or the defaults); a value no item gives selects item 0.
    explicit SetupDialogModel(const StartupSettings& initial);

    void PressKey(SetupKey key, bool shift = false);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    // The pointer moved: a held button shows pushed in only while under it.
    void MouseMove(int x, int y);
    // The window's close box.
    void Close();

    SetupOutcome outcome() const { return result; }
    SetupControl focus() const { return focused; }
    int rendererSelection() const { return selection[0]; }
    int resolutionSelection() const { return selection[1]; }
    bool windowedChecked() const { return windowed; }
    // The button (or check box) held down by the mouse with the pointer
    // over it, drawn pushed in.
    bool IsButtonHeld(SetupControl button) const;

    // The choices as start-up settings (written by Start only).
    StartupSettings Choices() const;

    static SetupList List(SetupControl list);
    static DialogRect ControlRect(SetupControl control);

private:
    void MoveFocus(int step);
    void Press(SetupControl control);
    void Select(SetupControl list, int index);
    bool IsList(SetupControl control) const;
    int& SelectionOf(SetupControl list);
    // The control under a point, with the list row when it is a list item.
    bool HitTest(int x, int y, SetupControl& control, int& row) const;

    SetupOutcome result = SetupOutcome::Open;
    SetupControl focused = SetupControl::RendererList;
    std::array<int, 2> selection{0, 0};  // renderer, resolution
    bool windowed = false;
    bool mouseHeld = false;
    bool pointerOverTarget = false;
    SetupControl mouseTarget = SetupControl::RendererList;
};
