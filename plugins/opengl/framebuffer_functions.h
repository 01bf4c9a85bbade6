// The framebuffer-object calls the off-screen frame needs. OpenGL 1.1 has
// none of them: they come from OpenGL 3.0 / GL_ARB_framebuffer_object or,
// on older drivers, from GL_EXT_framebuffer_object with
// GL_EXT_framebuffer_blit, which have the same signatures and constants.
#pragma once

#include "plugins/opengl/gl_api.h"

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
};

// Looks the calls up in the current context. False (and an empty table)
// when the context lacks any of them.
bool LoadFramebufferFunctions(FramebufferFunctions& functions);
