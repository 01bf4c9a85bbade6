/*
 * Fills a table of framebuffer-object calls from the current context, trying the plain names first
 * and the EXT names second. All the calls come from one of the two sets, so the caller gets either
 * a full table or an empty one. A context must be current beforehand, because the version, the
 * extension checks and the addresses all depend on it.
 */
#include "plugins/opengl/framebuffer_functions.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "plugins/opengl/gl_window.h"

namespace {

// The version the context reports, as major * 10 + minor ("4.5 ..." is 45).
int ContextVersion()
{
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // With no version text the result is 0, which fails the core test and leaves the decision to
    // the extensions.
    if (!text)
        return 0;
    char* end = nullptr;
    // The first parse stops at the dot and the second starts behind it, so "2.1" gives 2 and 1,
    // hence 21.
    const long major = std::strtol(text, &end, 10);
    const long minor = (end && *end == '.') ? std::strtol(end + 1, nullptr, 10) : 0;
    return static_cast<int>(major * 10 + minor);
}

// Looks one call up by its name plus `suffix` ("" or "EXT").
template <typename Function>
bool Find(Function& function, const char* name, const char* suffix)
{
    function = reinterpret_cast<Function>(GLFunction((std::string(name) + suffix).c_str()));
    return function != nullptr;
}

bool LoadWithSuffix(FramebufferFunctions& f, const char* suffix)
{
    // The chain stops at the first missing call and leaves the earlier fields filled, so the
    // caller has to clear the table after a failure.
    return Find(f.GenFramebuffers, "glGenFramebuffers", suffix) &&
           Find(f.DeleteFramebuffers, "glDeleteFramebuffers", suffix) &&
           Find(f.BindFramebuffer, "glBindFramebuffer", suffix) &&
           Find(f.FramebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
           Find(f.CheckFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
           Find(f.GenRenderbuffers, "glGenRenderbuffers", suffix) &&
           Find(f.DeleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
           Find(f.BindRenderbuffer, "glBindRenderbuffer", suffix) &&
           Find(f.RenderbufferStorage, "glRenderbufferStorage", suffix) &&
           Find(f.BlitFramebuffer, "glBlitFramebuffer", suffix);
}

}  // namespace

bool LoadFramebufferFunctions(FramebufferFunctions& functions)
{
    constexpr int kFirstCoreVersion = 30;
    functions = FramebufferFunctions{};
    bool loaded = false;
    // The version or extension is checked before any lookup because some platforms return a
    // non-null address even for a call the driver does not support.
    if (ContextVersion() >= kFirstCoreVersion || HasGLExtension("GL_ARB_framebuffer_object"))
        loaded = LoadWithSuffix(functions, "");
    if (!loaded && HasGLExtension("GL_EXT_framebuffer_object") && HasGLExtension("GL_EXT_framebuffer_blit"))
        loaded = LoadWithSuffix(functions, "EXT");
    if (!loaded)
        functions = FramebufferFunctions{};
    return loaded;
}
