/*
 * Keeps the state of fixed-function OpenGL in ordinary variables and draws with one shader
 * program. Calls such as glColor4f and glFogf only write to `state`; glVertex3f stamps the current
 * colour and texture coordinates onto each vertex, and glEnd hands the collected list to Draw,
 * which copies the state into uniforms, uploads the vertices and draws. The program and its
 * buffers are built by the first draw that has vertices, so a context must be current by then.
 * Texture uploads also note their size, which glGetTexImage needs to read a texture back.
 */
#include "plugins/opengl/webgl_fixed_function.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

// This file makes the calls the macros stand for.
#undef glEnable
#undef glDisable
#undef glHint
#undef glTexImage2D
#undef glReadPixels

namespace {

// One vertex as the shader takes it: position, colour, texture coordinates.
struct Vertex {
    // Eleven packed floats, 44 bytes, uploaded as they lie in memory; the attribute pointers in
    // PreparePipeline must follow any change here.
    GLfloat position[3];
    GLfloat colour[4];
    GLfloat texture[4];  // s, t, r, q: the texel is at (s / q, t / q)
};

struct State {
    GLenum mode = 0;  // of the glBegin under way; 0 outside
    std::vector<Vertex> vertices;
    GLfloat colour[4] = {1, 1, 1, 1};
    GLfloat texture[4] = {0, 0, 0, 1};
    GLenum matrixMode = GL_MODELVIEW;
    GLfloat projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool textured = false;
    bool alphaTest = false;
    GLfloat alphaReference = 0;
    bool fog = false;
    GLfloat fogColour[3] = {0, 0, 0};
    GLfloat fogStart = 0;
    GLfloat fogEnd = 1;
    std::map<GLuint, std::pair<GLsizei, GLsizei>> textureSizes;  // level 0 of each texture
} state;

struct Pipeline {
    GLuint program = 0;
    GLuint buffer = 0;
    GLuint vertexArray = 0;
    GLint projection = -1, textured = -1, alphaTest = -1, alphaReference = -1, fog = -1, fogColour = -1,
          fogRange = -1;
} pipeline;

// #version has to open the source, hence no line break after the bracket. With no model-view
// transform, position.z already is the eye depth. r is dropped, and s, t and q travel undivided to
// the fragment shader.
const char* const kVertexShader = R"(#version 300 es
uniform mat4 projection;
in vec3 position;
in vec4 colour;
in vec4 texture;
out vec4 vertexColour;
out vec3 projectiveTexel;
out float eyeDepth;
void main() {
    gl_Position = projection * vec4(position, 1.0);
    vertexColour = colour;
    projectiveTexel = vec3(texture.xy, texture.w);
    eyeDepth = position.z;
}
)";

// The division by q is done per fragment, after interpolation, which keeps textures in perspective
// although the projection is orthographic; s = 1 with q = 2 reads at 0.5. The alpha test follows
// the texture, whose alpha it has to see, and fog changes only red, green and blue. With fog from
// 10 to 50, depth 20 gives f = 30 / 40 = 0.75, three quarters of the fragment's own colour.
// `image` is never set and so samples texture unit 0.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D image;
uniform bool textured;
uniform bool alphaTest;
uniform float alphaReference;
uniform bool fog;
uniform vec3 fogColour;
uniform vec2 fogRange;
in vec4 vertexColour;
in vec3 projectiveTexel;
in float eyeDepth;
out vec4 fragment;
void main() {
    vec4 c = vertexColour;
    if (textured)
        c *= texture(image, projectiveTexel.xy / projectiveTexel.z);
    if (alphaTest && c.a < alphaReference)
        discard;
    if (fog) {
        float f = clamp((fogRange.y - abs(eyeDepth)) / (fogRange.y - fogRange.x), 0.0, 1.0);
        c.rgb = mix(fogColour, c.rgb, f);
    }
    fragment = c;
}
)";

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "vornaogl: the WebGL shader does not compile: %s\n", log);
    }
    // A shader that failed is returned as well; linking then fails and PreparePipeline returns
    // false.
    return shader;
}

bool PreparePipeline()
{
    if (pipeline.program)
        return true;
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Locations take effect at linking, so they are bound before it; the numbers must match the
    // attribute calls below.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "colour");
    glBindAttribLocation(program, 2, "texture");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "vornaogl: the WebGL program does not link\n");
        return false;
    }
    // Set only after a successful link, since a non-zero program means the pipeline is ready.
    pipeline.program = program;
    pipeline.projection = glGetUniformLocation(program, "projection");
    pipeline.textured = glGetUniformLocation(program, "textured");
    pipeline.alphaTest = glGetUniformLocation(program, "alphaTest");
    pipeline.alphaReference = glGetUniformLocation(program, "alphaReference");
    pipeline.fog = glGetUniformLocation(program, "fog");
    pipeline.fogColour = glGetUniformLocation(program, "fogColour");
    pipeline.fogRange = glGetUniformLocation(program, "fogRange");
    glGenVertexArrays(1, &pipeline.vertexArray);
    glBindVertexArray(pipeline.vertexArray);
    glGenBuffers(1, &pipeline.buffer);
    // The vertex array remembers the buffer bound when each pointer is set, so both are bound
    // first; Draw then gets all attributes back by binding the vertex array. Offsets come to 0, 12
    // and 28 bytes.
    glBindBuffer(GL_ARRAY_BUFFER, pipeline.buffer);
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 4, offsetof(Vertex, colour));
    attribute(2, 4, offsetof(Vertex, texture));
    return true;
}

void Draw(GLenum mode, const std::vector<Vertex>& vertices)
{
    if (vertices.empty() || !PreparePipeline())
        return;
    glUseProgram(pipeline.program);
    glUniformMatrix4fv(pipeline.projection, 1, GL_FALSE, state.projection);
    glUniform1i(pipeline.textured, state.textured);
    glUniform1i(pipeline.alphaTest, state.alphaTest);
    glUniform1f(pipeline.alphaReference, state.alphaReference);
    glUniform1i(pipeline.fog, state.fog);
    glUniform3fv(pipeline.fogColour, 1, state.fogColour);
    glUniform2f(pipeline.fogRange, state.fogStart, state.fogEnd);
    glBindVertexArray(pipeline.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, pipeline.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    // OpenGL ES has no GL_POLYGON; a fan around the first vertex covers the same convex shape,
    // five vertices giving three triangles.
    glDrawArrays(mode == GL_POLYGON ? GL_TRIANGLE_FAN : mode, 0, static_cast<GLsizei>(vertices.size()));
}

GLuint BoundTexture()
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}

// WebGL reads RGBA bytes; an RGB reading keeps three of each four, rows
// packed tightly (the plug-in reads with a pack alignment of 1).
void ReadRgba(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, void* pixels)
{
    std::vector<GLubyte> rgba(static_cast<size_t>(width) * height * 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (format == GL_RGBA) {
        std::memcpy(pixels, rgba.data(), rgba.size());
        return;
    }
    auto* out = static_cast<GLubyte*>(pixels);
    // Pixel 2 moves from bytes 8 to 10 into bytes 6 to 8, its alpha left behind.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        std::memcpy(out + i * 3, &rgba[i * 4], 3);
}

}  // namespace

void glBegin(GLenum mode)
{
    state.mode = mode;
    state.vertices.clear();
}

void glEnd()
{
    // Texturing, alpha test, fog and projection are read here, so one setting holds for the whole
    // batch, whereas colour was fixed vertex by vertex.
    Draw(state.mode, state.vertices);
    state.mode = 0;
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    const GLfloat c[4] = {r, g, b, a};
    std::memcpy(state.colour, c, sizeof c);
}

void glTexCoord2f(GLfloat s, GLfloat t) { glTexCoord4f(s, t, 0.0f, 1.0f); }

void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q)
{
    const GLfloat c[4] = {s, t, r, q};
    std::memcpy(state.texture, c, sizeof c);
}

// Colour and texture coordinates must be set before the vertex they belong to; later changes don't
// reach it.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    Vertex v{{x, y, z}, {}, {}};
    std::memcpy(v.colour, state.colour, sizeof v.colour);
    std::memcpy(v.texture, state.texture, sizeof v.texture);
    state.vertices.push_back(v);
}

void glMatrixMode(GLenum mode) { state.matrixMode = mode; }

void glLoadIdentity()
{
    if (state.matrixMode != GL_PROJECTION)
        return;  // the model-view matrix is always the identity here
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(state.projection, identity, sizeof identity);
}

// On an identity projection, as the plug-in calls it.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    if (state.matrixMode != GL_PROJECTION)
        return;
    // Column-major: each group of four is a column, the last holding the translation. With left 0
    // and right 640, x = 320 gives 320 * 2 / 640 - 1 = 0; with bottom 480 and top 0, y = 0 gives
    // 1, the upper edge.
    const GLfloat m[16] = {static_cast<GLfloat>(2 / (right - left)), 0, 0, 0,
                           0, static_cast<GLfloat>(2 / (top - bottom)), 0, 0,
                           0, 0, static_cast<GLfloat>(-2 / (zFar - zNear)), 0,
                           static_cast<GLfloat>(-(right + left) / (right - left)),
                           static_cast<GLfloat>(-(top + bottom) / (top - bottom)),
                           static_cast<GLfloat>(-(zFar + zNear) / (zFar - zNear)), 1};
    std::memcpy(state.projection, m, sizeof m);
}

void glShadeModel(GLenum) {}  // the shader interpolates

void glFogi(GLenum, GLint) {}  // linear, the only mode the plug-in asks for

void glFogf(GLenum name, GLfloat value)
{
    if (name == GL_FOG_START)
        state.fogStart = value;
    else if (name == GL_FOG_END)
        state.fogEnd = value;
}

void glFogfv(GLenum name, const GLfloat* values)
{
    if (name == GL_FOG_COLOR)
        std::memcpy(state.fogColour, values, sizeof state.fogColour);
}

void glAlphaFunc(GLenum, GLclampf ref) { state.alphaReference = ref; }  // GL_GEQUAL, as the plug-in asks

void glClearDepth(GLdouble depth) { glClearDepthf(static_cast<GLfloat>(depth)); }

// OpenGL ES cannot read a texture directly, so the bound one is attached to a temporary
// framebuffer, and the previous binding is put back afterwards. Level and type are ignored: level
// 0 is read, as bytes. `pixels` stays untouched for a texture whose level 0 never went through
// VglTexImage2D.
void glGetTexImage(GLenum, GLint, GLenum format, GLenum, void* pixels)
{
    const auto size = state.textureSizes.find(BoundTexture());
    if (size == state.textureSizes.end())
        return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, size->first, 0);
    ReadRgba(0, 0, size->second.first, size->second.second, format, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
}

GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                        const void* data)
{
    // Going through VglTexImage2D turns a component count into a format and records the size for
    // glGetTexImage.
    VglTexImage2D(target, 0, components, width, height, 0, format, type, data);
    glGenerateMipmap(target);
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}

// WebGL rejects these three capabilities; they become uniforms at the next draw, while others,
// such as depth testing, go to the real call.
void VglEnable(GLenum cap)
{
    if (cap == GL_TEXTURE_2D)
        state.textured = true;
    else if (cap == GL_ALPHA_TEST)
        state.alphaTest = true;
    else if (cap == GL_FOG)
        state.fog = true;
    else
        glEnable(cap);
}

void VglDisable(GLenum cap)
{
    if (cap == GL_TEXTURE_2D)
        state.textured = false;
    else if (cap == GL_ALPHA_TEST)
        state.alphaTest = false;
    else if (cap == GL_FOG)
        state.fog = false;
    else
        glDisable(cap);
}

void VglHint(GLenum target, GLenum mode)
{
    // Hints unknown to OpenGL ES would raise GL_INVALID_ENUM, which a later glGetError, as in
    // gluBuild2DMipmaps, would pick up.
    if (target != GL_FOG_HINT && target != GL_PERSPECTIVE_CORRECTION_HINT)
        glHint(target, mode);
}

void VglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const void* pixels)
{
    // OpenGL 1.x counts components where WebGL wants a format.
    if (internalFormat == 3)
        internalFormat = GL_RGB;
    else if (internalFormat == 4)
        internalFormat = GL_RGBA;
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    // Only the base size is kept; smaller levels must not overwrite it.
    if (level == 0)
        state.textureSizes[BoundTexture()] = {width, height};
}

void VglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    if (type == GL_UNSIGNED_BYTE && (format == GL_RGB || format == GL_RGBA))
        ReadRgba(x, y, width, height, format, pixels);
    else
        glReadPixels(x, y, width, height, format, type, pixels);
}
