/*
 * Translates an SDL key code to a virtual-key code, by arithmetic where both sides number their
 * keys in a row and by a linear search of a table for the rest.
 */
#include "app/keys/sdl_key_map.h"

#include "kernel/virtual_keys.h"

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Several SDL keys may share one code: left and right Shift both become Vk::Shift, so the side is
// lost here.
const KeyPair keyPairs[] = {
    {SDLK_BACKSPACE, Vk::Back},   {SDLK_TAB, Vk::Tab},         {SDLK_RETURN, Vk::Enter},
    {SDLK_KP_ENTER, Vk::Enter},   {SDLK_RETURN2, Vk::Enter},   {SDLK_LSHIFT, Vk::Shift},
    {SDLK_RSHIFT, Vk::Shift},     {SDLK_LCTRL, Vk::Control},   {SDLK_RCTRL, Vk::Control},
    {SDLK_LALT, Vk::Alt},         {SDLK_RALT, Vk::Alt},        {SDLK_PAUSE, Vk::Pause},
    {SDLK_CAPSLOCK, Vk::CapsLock}, {SDLK_ESCAPE, Vk::Escape},  {SDLK_SPACE, Vk::Space},
    {SDLK_PAGEUP, Vk::PageUp},    {SDLK_PAGEDOWN, Vk::PageDown}, {SDLK_END, Vk::End},
    {SDLK_HOME, Vk::Home},        {SDLK_LEFT, Vk::Left},       {SDLK_UP, Vk::Up},
    {SDLK_RIGHT, Vk::Right},      {SDLK_DOWN, Vk::Down},       {SDLK_INSERT, Vk::Insert},
    {SDLK_DELETE, Vk::Delete},    {SDLK_KP_MULTIPLY, 106},     {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},         {SDLK_KP_PERIOD, 110},       {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144},     {SDLK_SCROLLLOCK, 145},      {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},           {SDLK_COMMA, 188},           {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},           {SDLK_SLASH, 191},           {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},      {SDLK_BACKSLASH, 220},       {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},            {SDLK_LGUI, 91},             {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},       {SDLK_PRINTSCREEN, 44},
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key)
{
    // SDL numbers a to z in a row, so SDLK_c gives Vk::LetterA + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return Vk::LetterA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return Vk::Digit0 + (key - SDLK_0);
    // F13 and above match neither this range nor the table and end as -1.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return Vk::F1 + (key - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so 0 is tested on its own below. SDLK_KP_3 gives Numpad0
    // + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return Vk::Numpad0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return Vk::Numpad0;
    for (const KeyPair& p : keyPairs)
        if (p.sdl == key)
            return p.vk;
    return -1;
}
