// Drawing the setup window with an SDL renderer: a classic grey dialog with
// the banner, the two lists, the buttons and the check box, all lettered in
// the dialog font.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;
class SetupDialogModel;

class SetupDialogView {
public:
    explicit SetupDialogView(SDL_Renderer* renderer);
    ~SetupDialogView();
    SetupDialogView(const SetupDialogView&) = delete;
    SetupDialogView& operator=(const SetupDialogView&) = delete;

    // The banner picture from a BMP file; false (and a plain title drawn in
    // its place) when it cannot be read.
    bool LoadBanner(const char* gamePath);

    // Draws the whole client area; the caller presents it.
    void Draw(const SetupDialogModel& model);

private:
    SDL_Renderer* renderer;
    SDL_Texture* banner = nullptr;
    int bannerWidth = 0;
    int bannerHeight = 0;
};
