/*
 * Sets up the fixed-function state that drawing relies on and changes the parts that vary between
 * draws. SetUpRenderState needs a current context and comes first; ClearFrame then starts a frame.
 * Clear and fog colour are set together, so fogged drawing fades towards the background.
 */
#include "plugins/opengl/gl_render_state.h"

#include "plugins/opengl/frame_target.h"
#include "plugins/opengl/gl_api.h"

namespace {

constexpr float kColorScale = 1.0f / 256.0f;
// These are 186, 214 and 242 over 256, so SetClearAndFogColor(0xBAD6F2) gives the same colour.
constexpr float kStartColor[3] = {0.7265625f, 0.8359375f, 0.9453125f};

struct RenderState {
    float clear[3] = {kStartColor[0], kStartColor[1], kStartColor[2]};
} state;

// Linear fog from depth 0 to 31744 in the given colour.
void SetUpFog(const float rgb[3])
{
    const GLfloat color[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 31744.0f);
}

}  // namespace

void SetUpRenderState(int width, int height)
{
    state = RenderState{};

    glClearColor(kStartColor[0], kStartColor[1], kStartColor[2], 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A q of 0.05 lands at depth 0 and a q of 0 at depth 1, so under GL_LESS the larger q is in
    // front.
    glOrtho(0.0, width, 0.0, height, -0.05, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    SetUpFog(kStartColor);
}

void ClearFrame()
{
    // Goes first because glClear obeys the scissor it may set.
    BeginFrame();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SetClearAndFogColor(int color)
{
    state.clear[0] = static_cast<float>((color >> 16) & 0xFF) * kColorScale;
    state.clear[1] = static_cast<float>((color >> 8) & 0xFF) * kColorScale;
    state.clear[2] = static_cast<float>(color & 0xFF) * kColorScale;
    glClearColor(state.clear[0], state.clear[1], state.clear[2], 0.0f);
    SetUpFog(state.clear);
}

void SetDepthTest(bool on)
{
    if (on) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    } else {
        // Disabling the test also stops depth writes, so what is drawn meanwhile leaves the depth
        // buffer unchanged.
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
    }
}

void SetFog(bool on)
{
    if (on)
        glEnable(GL_FOG);
    else
        glDisable(GL_FOG);
}
