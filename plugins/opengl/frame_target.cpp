/*
 * Draws the picture either into an off-screen frame buffer or straight into the window, and takes
 * each finished frame to the screen and to screenshots. OpenFrameTarget makes the choice, and a
 * non-zero framebuffer name records it for BeginFrame, PresentFrame and SaveFrameAsPng to branch
 * on. OpenFrameTarget needs a current context, and CloseFrameTarget has to run before that context
 * goes away.
 */
#include "plugins/opengl/frame_target.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plugins/common/resolution.h"
#include "plugins/opengl/frame_capture.h"
#include "plugins/opengl/framebuffer_functions.h"
#include "plugins/opengl/gl_api.h"
#include "plugins/opengl/gl_window.h"
#include "plugins/opengl/picture_placement.h"
#include "plugins/opengl/png_writer.h"

namespace {

struct FrameTarget {
    int width = kResolutions[0].width;
    int height = kResolutions[0].height;
    FramebufferFunctions gl;
    GLuint framebuffer = 0;  // 0: drawing straight into the window
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    PictureRect windowArea;  // drawing into the window: the picture's place there
    bool presented = false;
} target;

bool DrawingToWindowWanted()
{
    const char* value = std::getenv("VORNA_GL_DRAW_TO_WINDOW");
    // Only the first character counts: unset, empty, "0" and "01" mean no, while "1" or "yes" mean
    // yes.
    return value && *value && *value != '0';
}

// The depth resolution the window itself was given (16 bits at least), so
// the off-screen picture resolves depth as the window would.
GLenum DepthFormatOfTheWindow()
{
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    if (bits > 24)
        return GL_DEPTH_COMPONENT32;
    return bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

// Attaches to whatever frame buffer is bound to GL_FRAMEBUFFER, so the caller binds the new one
// first. The renderbuffer stays bound on return.
GLuint MakeRenderbuffer(GLenum format, GLenum attachment)
{
    GLuint buffer = 0;
    target.gl.GenRenderbuffers(1, &buffer);
    target.gl.BindRenderbuffer(GL_RENDERBUFFER, buffer);
    target.gl.RenderbufferStorage(GL_RENDERBUFFER, format, target.width, target.height);
    target.gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

void ReleaseFramebuffer()
{
    // The function table may be empty when no frame buffer was made, so it is used only for a
    // non-zero name. Zeroing the names afterwards makes a second call do nothing.
    if (target.framebuffer) {
        target.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        target.gl.DeleteFramebuffers(1, &target.framebuffer);
        target.gl.DeleteRenderbuffers(1, &target.colorBuffer);
        target.gl.DeleteRenderbuffers(1, &target.depthBuffer);
    }
    target.framebuffer = target.colorBuffer = target.depthBuffer = 0;
}

// A W x H colour and depth buffer to draw into, bound for drawing and
// reading. False (nothing left bound) when the driver cannot make one.
bool MakeFramebuffer()
{
    if (DrawingToWindowWanted() || !LoadFramebufferFunctions(target.gl))
        return false;
    // Asked before the new frame buffer is bound, because GL_DEPTH_BITS describes the one bound at
    // the time of the query.
    const GLenum depthFormat = DepthFormatOfTheWindow();
    target.gl.GenFramebuffers(1, &target.framebuffer);
    target.gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    target.colorBuffer = MakeRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0);
    target.depthBuffer = MakeRenderbuffer(depthFormat, GL_DEPTH_ATTACHMENT);
    target.gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (target.gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    ReleaseFramebuffer();
    return false;
}

// The picture's place in the window's drawable area as it is now.
PictureRect PlaceInWindow(bool& bars)
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    GLDrawableSize(drawableWidth, drawableHeight);
    // A window without a drawable area falls back to the picture's own size, so no zero side from
    // the window reaches PlacePicture.
    if (drawableWidth < 1 || drawableHeight < 1) {
        drawableWidth = target.width;
        drawableHeight = target.height;
    }
    const PictureRect area = PlacePicture(target.width, target.height, drawableWidth, drawableHeight);
    bars = area.width < drawableWidth || area.height < drawableHeight;
    return area;
}

// Clears the whole colour buffer being drawn to black, keeping the clear
// colour of the game.
void ClearToBlack()
{
    GLfloat kept[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, kept);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(kept[0], kept[1], kept[2], kept[3]);
}

// Scales the off-screen picture into the window (whose frame buffer is
// bound for drawing meanwhile) and presents it.
void PresentOffScreen()
{
    bool bars = false;
    const PictureRect area = PlaceInWindow(bars);
    // Only the draw binding moves to the window; the read binding stays on the off-screen buffer,
    // which is the source of the blit. ClearToBlack therefore clears the window and not the
    // picture.
    target.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (bars)
        ClearToBlack();
    // At equal size each pixel is copied exactly; any other size is smoothed by linear filtering.
    const bool sameSize = area.width == target.width && area.height == target.height;
    target.gl.BlitFramebuffer(0, 0, target.width, target.height, area.x, area.y, area.x + area.width,
                              area.y + area.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    PresentGLFrame();
    // Restores the draw binding, so the next frame is drawn off screen again and
    // SaveOffScreenFrame reads from the same buffer.
    target.gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

bool SaveOffScreenFrame(const char* path)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(target.width) * target.height * 3);
    // A row of 1366 pixels takes 4098 bytes; the default alignment of 4 would pad it to 4100 and
    // write past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FlipRows(rgb, target.width, target.height);
    return WriteRgbPng(path, target.width, target.height, rgb);
}

}  // namespace

void OpenFrameTarget(int width, int height)
{
    // This forgets the old buffer names without deleting them, so an earlier target has to be
    // closed first.
    target = FrameTarget{};
    target.width = width;
    target.height = height;
    if (MakeFramebuffer()) {
        // The scissor test would cut off clears and blits, so it is off while drawing off screen.
        // The viewport is set here because BeginFrame returns early in that case.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
    } else {
        BeginFrame();
    }
}

void CloseFrameTarget()
{
    // Has to come before the reset of target, which would lose both the names and the functions
    // that delete them.
    ReleaseFramebuffer();
    ForgetCapturedFrame();
    target = FrameTarget{};
}

bool FrameIsOffScreen()
{
    return target.framebuffer != 0;
}

void BeginFrame()
{
    if (FrameIsOffScreen())
        return;
    bool bars = false;
    target.windowArea = PlaceInWindow(bars);
    const PictureRect& area = target.windowArea;
    // A scissor left from the previous frame would confine ClearToBlack to the old picture area.
    // It is switched on again after the bars are black, so that the clear in ClearFrame does not
    // paint them in the game's colour.
    glDisable(GL_SCISSOR_TEST);
    if (bars) {
        ClearToBlack();
        glScissor(area.x, area.y, area.width, area.height);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(area.x, area.y, area.width, area.height);
}

void PresentFrame()
{
    if (FrameIsOffScreen()) {
        PresentOffScreen();
    } else {
        // Uses the area BeginFrame stored instead of working it out again, so the copy matches
        // where the frame was drawn even if the window was resized since. It precedes the swap
        // because the back buffer's contents are undefined afterwards.
        CaptureFrame(target.windowArea);
        PresentGLFrame();
    }
    target.presented = true;
}

bool SaveFrameAsPng(const char* path)
{
    if (!target.presented || !path)
        return false;
    if (FrameIsOffScreen())
        return SaveOffScreenFrame(path);
    return SaveCapturedFrame(path, target.width, target.height);
}
