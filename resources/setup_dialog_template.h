// The setup window's template: where its controls sit, in pixels of its
// client area. The window is laid out in dialog units of an 8-point dialog
// font (one unit is 1.5 pixels across and 1.625 down) and converted once here.
#pragma once

struct DialogRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

constexpr int DialogUnitsToPixelsX(int units) { return (units * 3 + 1) / 2; }
constexpr int DialogUnitsToPixelsY(int units) { return (units * 13 + 4) / 8; }
constexpr DialogRect FromDialogUnits(int x, int y, int w, int h)
{
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(w), DialogUnitsToPixelsY(h)};
}

namespace setup_layout {

// The window's place on the screen, and its client area.
constexpr int kWindowX = DialogUnitsToPixelsX(20);
constexpr int kWindowY = DialogUnitsToPixelsY(20);
constexpr int kClientWidth = DialogUnitsToPixelsX(366);
constexpr int kClientHeight = DialogUnitsToPixelsY(169);

constexpr DialogRect kRendererLabel = FromDialogUnits(21, 99, 88, 9);
constexpr DialogRect kRendererCombo = FromDialogUnits(21, 108, 120, 34);
constexpr DialogRect kStartButton = FromDialogUnits(294, 108, 50, 14);
constexpr DialogRect kQuitButton = FromDialogUnits(294, 128, 50, 14);
constexpr DialogRect kBanner = FromDialogUnits(21, 17, 323, 73);
constexpr DialogRect kGroupBox = FromDialogUnits(7, 7, 352, 155);
constexpr DialogRect kResolutionCombo = FromDialogUnits(155, 108, 120, 34);
constexpr DialogRect kResolutionLabel = FromDialogUnits(156, 100, 54, 8);
constexpr DialogRect kWindowedCheck = FromDialogUnits(21, 148, 157, 10);

// A simple combo box: an edit field showing the selection, its list of
// items always open below it.
constexpr int kComboEditHeight = 18;
constexpr int kComboListGap = 1;
constexpr int kListRowHeight = 11;
constexpr int kListBorder = 1;
constexpr int kCheckBoxSize = 13;

constexpr DialogRect ComboEdit(const DialogRect& combo)
{
    return {combo.x, combo.y, combo.w, kComboEditHeight};
}

constexpr DialogRect ComboList(const DialogRect& combo)
{
    const int top = combo.y + kComboEditHeight + kComboListGap;
    return {combo.x, top, combo.w, combo.y + combo.h - top};
}

// Row `index` of a combo's list.
constexpr DialogRect ComboListRow(const DialogRect& combo, int index)
{
    const DialogRect list = ComboList(combo);
    return {list.x + kListBorder, list.y + kListBorder + index * kListRowHeight, list.w - 2 * kListBorder,
            kListRowHeight};
}

constexpr DialogRect CheckBoxSquare(const DialogRect& check)
{
    return {check.x, check.y + (check.h - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize};
}

}  // namespace setup_layout
