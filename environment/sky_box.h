// SkyBox: five textured faces (four walls and a ceiling) around an eye of
// its own. It turns with the main camera but never moves with it, so the
// horizon stays at a fixed distance wherever the player is. Drawn first of
// the 3D scene through its own camera, viewport and renderer.
#pragma once

#include "scene/camera.h"
#include "scene/mesh_object.h"
#include "scene/polygon_renderer.h"
#include "scene/viewport.h"

class SkyBox : public MeshObject {
public:
    // Styles of the walls y = 255, x = 255, y = 1, x = 1 and of the ceiling.
    // The viewport takes the main viewport's size (registry slot
    // ViewportSlot) and a field of view of 85 degrees.
    SkyBox(int s1, int s2, int s3, int s4, int s5);

    // Copies the main camera's angles (registry slot CameraSlot) onto the
    // sky camera at (127, 127, 0) and draws every face.
    void Draw() override;

    Camera skyCamera;
    Viewport skyViewport;
    PolygonRenderer skyRenderer;
};
