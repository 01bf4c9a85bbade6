/*
 * Paints the setup window from filled rectangles, with the banner as the one texture. Draw
 * repaints the whole client area from the model on each call, through a Painter made for that
 * call, so the view keeps no copy of the control states. Later fills cover earlier ones, which
 * makes the order background, edges, highlight, text matter. The banner texture belongs to the
 * view and the renderer is borrowed, so the view must be destroyed before the renderer.
 */
#include "app/setup/setup_dialog_view.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/bitmap_file.h"
#include "app/setup/dialog_font.h"
#include "app/setup/setup_dialog_model.h"
#include "plugins/common/data_path.h"

namespace {

struct Colour {
    Uint8 r, g, b;
};

constexpr Colour kFace{192, 192, 192};
constexpr Colour kLight{255, 255, 255};
constexpr Colour kShadow{128, 128, 128};
constexpr Colour kDark{0, 0, 0};
constexpr Colour kText{0, 0, 0};
constexpr Colour kFieldBackground{255, 255, 255};
constexpr Colour kSelection{0, 0, 128};
constexpr Colour kSelectedText{255, 255, 255};
constexpr Colour kTitleSky{48, 96, 200};
constexpr Colour kTitleRed{220, 30, 30};

// Borrows the renderer. Fill and Text set the draw colour themselves, so no shape depends on the
// colour left by the one before.
class Painter {
public:
    explicit Painter(SDL_Renderer* r) : renderer(r) {}

    void Use(Colour c) { SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255); }

    void Fill(const DialogRect& rect, Colour c)
    {
        Use(c);
        const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderFillRect(renderer, &r);
    }

    void HLine(int x, int y, int w, Colour c) { Fill({x, y, w, 1}, c); }
    void VLine(int x, int y, int h, Colour c) { Fill({x, y, 1, h}, c); }

    // A two-pixel 3D edge: raised for buttons, sunken for fields.
    void Bevel(const DialogRect& r, bool raised)
    {
        // Light falls from the top left: a raised edge is bright there and dark at the bottom
        // right, and a sunken one swaps the sides.
        const Colour outerTopLeft = raised ? kLight : kShadow;
        const Colour outerBottomRight = raised ? kDark : kLight;
        const Colour innerTopLeft = raised ? kFace : kDark;
        const Colour innerBottomRight = raised ? kShadow : kFace;
        Edge(r, outerTopLeft, outerBottomRight);
        Edge({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, innerTopLeft, innerBottomRight);
    }

    // A one-pixel frame in two colours.
    void Edge(const DialogRect& r, Colour topLeft, Colour bottomRight)
    {
        HLine(r.x, r.y, r.w, topLeft);
        VLine(r.x, r.y, r.h, topLeft);
        // Drawn after the top and left lines, so the top-right and bottom-left corner pixels take
        // the bottom-right colour.
        HLine(r.x, r.y + r.h - 1, r.w, bottomRight);
        VLine(r.x + r.w - 1, r.y, r.h, bottomRight);
    }

    // The etched frame of a group box.
    void Etched(const DialogRect& r)
    {
        Edge(r, kShadow, kLight);
        // The same two colours swapped one pixel further in make the line look like a groove.
        Edge({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kLight, kShadow);
    }

    // The dotted focus rectangle (single pixels as 1 x 1 fills, which every
    // surface format takes).
    void FocusFrame(const DialogRect& r)
    {
        // Every second pixel from the corner is set: a frame 10 wide gets dots at offsets 0, 2, 4,
        // 6 and 8.
        for (int x = r.x; x < r.x + r.w; x += 2) {
            Fill({x, r.y, 1, 1}, kDark);
            Fill({x, r.y + r.h - 1, 1, 1}, kDark);
        }
        for (int y = r.y; y < r.y + r.h; y += 2) {
            Fill({r.x, y, 1, 1}, kDark);
            Fill({r.x + r.w - 1, y, 1, 1}, kDark);
        }
    }

    // Text with its top-left corner at (x, y).
    void Text(int x, int y, std::string_view text, Colour c, int scale = 1)
    {
        // Set once for the whole string, since the dots below are filled directly and not through
        // Fill.
        Use(c);
        for (char ch : text) {
            const DialogGlyph& glyph = FindDialogGlyph(ch);
            // Only the inked columns are scanned. Adding `left` when reading the glyph, but not
            // when placing the dot, makes the ink start exactly at x.
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int column = 0; column < glyph.width; ++column)
                    if (GlyphPixel(glyph, glyph.left + column, row)) {
                        // At scale 6, the pixel in column 2 of row 1 becomes a 6 x 6 block at x +
                        // 12, y + 6.
                        const SDL_Rect dot{x + column * scale, y + row * scale, scale, scale};
                        SDL_RenderFillRect(renderer, &dot);
                    }
            x += GlyphAdvance(glyph) * scale;
        }
    }

    // Text whose capitals are centred vertically in `r`, from its left edge
    // plus `indent`, or centred across it when indent is negative.
    DialogRect TextIn(const DialogRect& r, std::string_view text, Colour c, int indent)
    {
        const int width = DialogTextWidth(text);
        const int x = indent < 0 ? r.x + (r.w - width) / 2 : r.x + indent;
        // Centres by the 7 rows above the baseline, so descenders do not shift the line: in a box
        // 21 high the text starts 7 down.
        const int y = r.y + (r.h - kGlyphAscent) / 2;
        Text(x, y, text, c);
        // Two pixels of margin around the capitals; the lower margin is just the two rows
        // descenders use. DrawCheckBox puts its focus frame here.
        return {x - 2, y - 2, width + 4, kGlyphAscent + 4};
    }

private:
    SDL_Renderer* renderer;
};

// Draws a combo whose list is permanently open: the edit field repeats the selected item above the
// rows. The highlight in the edit field shows focus, while the one in the list stays on the
// selected row either way.
void DrawCombo(Painter& p, const SetupDialogModel& model, SetupControl control)
{
    const SetupList list = SetupDialogModel::List(control);
    const int selected = control == SetupControl::RendererList ? model.rendererSelection() : model.resolutionSelection();
    const bool focused = model.focus() == control;

    const DialogRect edit = setup_layout::ComboEdit(list.rect);
    p.Fill(edit, kFieldBackground);
    p.Bevel(edit, false);
    const std::string_view shown = list.items[selected];
    // Sized to lie two pixels outside the text that TextIn places at indent 5. In an edit field 21
    // high it covers offsets 5 to 15, and the text starts at 7.
    const DialogRect textBox{edit.x + 3, edit.y + (edit.h - kGlyphHeight) / 2 - 1, DialogTextWidth(shown) + 4,
                             kGlyphHeight + 2};
    if (focused)
        p.Fill(textBox, kSelection);
    p.TextIn(edit, shown, focused ? kSelectedText : kText, 5);

    const DialogRect box = setup_layout::ComboList(list.rect);
    p.Fill(box, kFieldBackground);
    p.Edge(box, kDark, kDark);
    for (int i = 0; i < list.count; ++i) {
        const DialogRect row = setup_layout::ComboListRow(list.rect, i);
        const bool isSelected = i == selected;
        if (isSelected)
            p.Fill(row, kSelection);
        p.TextIn(row, list.items[i], isSelected ? kSelectedText : kText, 3);
    }
}

void DrawButton(Painter& p, const SetupDialogModel& model, SetupControl control, std::string_view label)
{
    const DialogRect r = SetupDialogModel::ControlRect(control);
    const bool held = model.IsButtonHeld(control);
    const bool focused = model.focus() == control;
    p.Fill(r, kFace);
    // A held button loses its raised edge for a flat dark outline with a shadow inside.
    if (held) {
        p.Edge(r, kDark, kDark);
        p.Edge({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, kShadow, kFace);
    } else {
        if (focused)
            p.Edge(r, kDark, kDark);
        // Focus takes the outermost pixel for a dark outline, so the bevel moves in by one to
        // leave that outline visible.
        p.Bevel(focused ? DialogRect{r.x + 1, r.y + 1, r.w - 2, r.h - 2} : r, true);
    }
    // Shifted but not resized, so the centred label moves exactly one pixel right and down while
    // held. The focus frame below uses `r` and stays put.
    const DialogRect face = held ? DialogRect{r.x + 1, r.y + 1, r.w, r.h} : r;
    p.TextIn(face, label, kText, -1);
    if (focused)
        p.FocusFrame({r.x + 4, r.y + 4, r.w - 8, r.h - 8});
}

void DrawCheckMark(Painter& p, const DialogRect& box)
{
    // A seven-pixel tick, three pixels thick.
    const int x0 = box.x + 3;
    const int y0 = box.y + 5;
    for (int i = 0; i < 7; ++i) {
        // Goes down for three columns, then up for four: the tops are y0, +1, +2, +1, 0, -1, -2.
        // With three-pixel strokes the tick fills offsets 3 to 9 of the box both ways.
        const int y = i < 3 ? y0 + i : y0 + 4 - i;
        p.VLine(x0 + i, y, 3, kDark);
    }
}

void DrawCheckBox(Painter& p, const SetupDialogModel& model)
{
    const DialogRect r = setup_layout::kWindowedCheck;
    const DialogRect box = setup_layout::CheckBoxSquare(r);
    // The square turns grey while held; the tick itself changes only on release, when the model
    // toggles.
    p.Fill(box, model.IsButtonHeld(SetupControl::WindowedCheckBox) ? kFace : kFieldBackground);
    p.Bevel(box, false);
    if (model.windowedChecked())
        DrawCheckMark(p, box);
    // The label starts at the square's right edge, inside the rectangle HitTest uses, so clicking
    // the words toggles the box too.
    const DialogRect label{box.x + box.w, r.y, r.w - box.w, r.h};
    const DialogRect textBox = p.TextIn(label, "Run Windowed (OpenGL Only)", kText, 5);
    if (model.focus() == SetupControl::WindowedCheckBox)
        p.FocusFrame(textBox);
}

}  // namespace

SetupDialogView::SetupDialogView(SDL_Renderer* r) : renderer(r) {}

// Must run while the renderer still exists, because SDL_DestroyRenderer frees the renderer's
// textures as well.
SetupDialogView::~SetupDialogView()
{
    if (banner)
        SDL_DestroyTexture(banner);
}

// Reads the file into a surface, then makes a texture of it. An earlier banner is replaced only
// once the new texture exists, so a failed load leaves the old one in use.
bool SetupDialogView::LoadBanner(const char* gamePath)
{
    const std::string path = NativeDataPath(gamePath);
    std::string why;
    SDL_Surface* picture = LoadBitmapFile(path, why);
    if (!picture) {
        // Without the file the game goes on quietly; a damaged one is named.
        std::error_code ec;
        // The error_code overload does not throw; if the check itself fails, it counts as a
        // missing file and nothing is printed.
        if (std::filesystem::exists(path, ec))
            std::fprintf(stderr, "vorna: no banner: cannot load %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    // The size is read before the surface is freed and kept for Draw to crop and centre with.
    const int w = picture->w;
    const int h = picture->h;
    SDL_FreeSurface(picture);
    if (!texture)
        return false;
    if (banner)
        SDL_DestroyTexture(banner);
    banner = texture;
    bannerWidth = w;
    bannerHeight = h;
    return true;
}

void SetupDialogView::Draw(const SetupDialogModel& model)
{
    Painter p(renderer);
    p.Fill({0, 0, setup_layout::kClientWidth, setup_layout::kClientHeight}, kFace);
    p.Etched(setup_layout::kGroupBox);

    // The banner, sunken into its frame; a plain title when there is none.
    const DialogRect frame = setup_layout::kBanner;
    // Leaves out the two pixels on each side that the bevel covers.
    const DialogRect inside{frame.x + 2, frame.y + 2, frame.w - 4, frame.h - 4};
    if (banner) {
        p.Fill(inside, kDark);
        // The picture is cropped or centred, not scaled, as source and target share w and h. With
        // 280 pixels inside, a banner 300 wide loses 10 on each side, and one 200 wide gets dark
        // margins of 40.
        const int w = std::min(bannerWidth, inside.w);
        const int h = std::min(bannerHeight, inside.h);
        const SDL_Rect source{(bannerWidth - w) / 2, (bannerHeight - h) / 2, w, h};
        const SDL_Rect target{inside.x + (inside.w - w) / 2, inside.y + (inside.h - h) / 2, w, h};
        SDL_RenderCopy(renderer, banner, &source, &target);
    } else {
        constexpr int kTitleScale = 6;
        p.Fill(inside, kTitleSky);
        const char* title = "VORNA";
        const int width = DialogTextWidth(title, kTitleScale);
        // Centred by the scaled capital height, 7 x 6 = 42 pixels.
        p.Text(inside.x + (inside.w - width) / 2, inside.y + (inside.h - kGlyphAscent * kTitleScale) / 2, title,
               kTitleRed, kTitleScale);
    }
    p.Bevel(frame, false);

    p.TextIn(setup_layout::kRendererLabel, "Render Method:", kText, 0);
    p.TextIn(setup_layout::kResolutionLabel, "Resolution:", kText, 0);
    DrawCombo(p, model, SetupControl::RendererList);
    DrawCombo(p, model, SetupControl::ResolutionList);
    DrawButton(p, model, SetupControl::StartButton, "Start Vorna!");
    DrawButton(p, model, SetupControl::QuitButton, "Quit");
    DrawCheckBox(p, model);
}
