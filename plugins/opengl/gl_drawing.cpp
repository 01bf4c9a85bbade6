/*
 * Passes the executable's vertices to OpenGL in immediate mode, with the sign of a polygon's count
 * choosing between perspective and screen-space texture coordinates. Colours and texture
 * coordinates are scaled on the way; positions go through unchanged, with q as depth.
 */
#include "plugins/opengl/gl_drawing.h"

#include <initializer_list>

#include "plugins/opengl/gl_api.h"

namespace {

constexpr float kColorScale = 1.0f / 256.0f;
constexpr float kTexelScale = 1.0f / 256.0f;
constexpr float kScreenSpaceVScale = 1.0f / 128.0f;

void Color(const GfxVertex& v)
{
    glColor4f(v.r * kColorScale, v.g * kColorScale, v.b * kColorScale, v.a * kColorScale);
}

}  // namespace

void DrawPolygon(const GfxVertex* vertices, int count, float texCoordScale)
{
    if (!vertices && count != 0)
        return;
    glBegin(GL_POLYGON);
    if (count != 0)
        Color(vertices[0]);
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            const GfxVertex& v = vertices[i];
            // With q as fourth coordinate, OpenGL divides the premultiplied u and v by it per
            // pixel: u 6.4 and q 0.025 give 0.025 / 0.025 = 1.
            glTexCoord4f(v.u * kTexelScale, texCoordScale * v.v * kTexelScale, 0.0f, v.q);
            glVertex3f(v.x, v.y, v.q);
        }
    } else {
        // Widened before negating, since the smallest int has no positive counterpart.
        const long long n = -static_cast<long long>(count);
        for (long long i = 0; i < n; ++i) {
            const GfxVertex& v = vertices[i];
            glTexCoord2f(v.u * kTexelScale, v.v * kScreenSpaceVScale);
            glVertex3f(v.x, v.y, v.q);
        }
    }
    glEnd();
}

void DrawLine(const GfxVertex& a, const GfxVertex& b)
{
    glBegin(GL_LINES);
    for (const GfxVertex* v : {&a, &b}) {
        glTexCoord4f(v->u * kTexelScale, v->v * kTexelScale, 0.0f, v->q);
        Color(*v);
        glVertex3f(v->x, v->y, v->q);
    }
    glEnd();
}
