// PolygonRenderer: turns one mesh triangle into a polygon on the screen.
//
// A triangle is loaded into a fixed working buffer in world coordinates
// (optionally lit by the fixed light), dropped when it faces away, clipped
// against the four side planes of the view pyramid, projected in place to
// screen x, y and q = 1 / depth (u and v premultiplied by q) and handed to
// gfx.GFXDrawPolygon with its texture style. Nothing is allocated per
// triangle; the buffers hold the seven vertices a triangle can end with
// after one extra crossing point per plane.
#pragma once

#include "plugins/common/gfx_api.h"

struct Camera;
struct Viewport;
struct MeshPolygon;
struct PlaneNode;

class PolygonRenderer {
public:
    // Three corners plus at most one new vertex per clipping plane.
    static constexpr int kMaxVertices = 7;

    PolygonRenderer() = default;

    // Set once by the owner.
    void SetCamera(Camera* value) { camera = value; }
    void SetViewport(Viewport* value) { viewport = value; }

    // Loads the triangle: positions, vertex colours, texture coordinates,
    // plane and style. The vertices' alpha is left as it was.
    void LoadPolygon(const MeshPolygon& polygon);
    // As LoadPolygon, with the colours multiplied by the triangle's light
    // factor (0.5 facing away from the fixed light, 1.0 facing it).
    void LoadPolygonLit(const MeshPolygon& polygon);

    // Clips the loaded polygon against the left, top, right and bottom
    // planes. False when fewer than three vertices are left.
    bool Clip();
    // Projects one vertex in place: world position to screen x, y and q,
    // u and v multiplied by q. False (vertex untouched) when it lies on or
    // behind the eye and has no finite projection.
    bool Project(GfxVertex& vertex) const;

    // Drops a triangle seen from behind, clips, projects and draws.
    void Submit();
    // As Submit, with every vertex's alpha 128.
    void SubmitHalfAlpha();
    // As SubmitHalfAlpha, drawing both sides.
    void SubmitTwoSidedHalfAlpha();

    // The light factor of a triangle with unit normal (nx, ny, nz).
    static float LightFactor(float nx, float ny, float nz);

    int count = 0;
    GfxVertex vertices[kMaxVertices] = {};
    GfxVertex scratch[kMaxVertices] = {};
    int outside[kMaxVertices] = {};
    const PlaneNode* plane = nullptr;
    TexStyle* style = nullptr;
    Camera* camera = nullptr;
    Viewport* viewport = nullptr;

private:
    bool IsFacingAway() const;
    bool ClipAgainst(float nx, float ny, float nz, float d);
    void ProjectAndDraw(bool halfAlpha);
};
