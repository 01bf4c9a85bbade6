/*
 * Walks a mesh's polygon list and passes each entry through the one registered renderer: load
 * first, then submit what was loaded. The public functions differ only in the load call, the
 * submit call and the fog bracket.
 */
#include "environment/mesh_drawing.h"

#include "kernel/object_registry.h"
#include "scene/mesh_object.h"
#include "scene/polygon_renderer.h"
#include "scene/renderer_functions.h"

namespace {

PolygonRenderer* EngineRenderer()
{
    return ObjectRegistry::Get<PolygonRenderer>(PolygonRendererSlot);
}

// The mesh's own colours inside a fog bracket, each triangle handed on by
// `submit`.
void DrawInFog(MeshObject& mesh, void (PolygonRenderer::*submit)())
{
    // Checked before fogging is switched on, so the early return cannot leave it on.
    PolygonRenderer* renderer = EngineRenderer();
    if (!renderer)
        return;
    gfx.GFXFoggingOn();
    MeshList<MeshPolygon>& list = mesh.polygons;
    // The position is kept in the list itself, so nothing called from this loop may walk the same
    // mesh.
    for (list.cursor = list.head; list.cursor; list.cursor = list.cursor->next) {
        renderer->LoadPolygon(*list.cursor);
        (renderer->*submit)();
    }
    gfx.GFXFoggingOff();
}

}  // namespace

void DrawLit(MeshObject& mesh)
{
    PolygonRenderer* renderer = EngineRenderer();
    if (!renderer)
        return;
    MeshList<MeshPolygon>& list = mesh.polygons;
    for (list.cursor = list.head; list.cursor; list.cursor = list.cursor->next) {
        renderer->LoadPolygonLit(*list.cursor);
        renderer->Submit();
    }
}

void DrawFogged(MeshObject& mesh)
{
    DrawInFog(mesh, &PolygonRenderer::Submit);
}

void DrawFoggedHalfAlpha(MeshObject& mesh)
{
    DrawInFog(mesh, &PolygonRenderer::SubmitHalfAlpha);
}
