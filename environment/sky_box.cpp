/*
 * Draws the sky with a camera, viewport and renderer of its own, so the main ones are left
 * untouched. The constructor sizes the viewport and builds the box; each Draw then takes over the
 * main camera's angles, refreshes the trigonometry and the view planes, and submits the faces.
 */
#include "environment/sky_box.h"

#include "kernel/object_registry.h"

namespace {

constexpr float kSkyFov = 85.0f;
// The eye sits near the middle of the box, one unit above the lowered lower
// edge of its walls (z = -1).
constexpr float kSkyEye[3] = {127.0f, 127.0f, 0.0f};
// Walls given from z = 1 to 127 end up from -1 to 125, so their lower edge lies just below the
// eye's height of 0.
constexpr float kSkyDrop = -2.0f;

}  // namespace

SkyBox::SkyBox(int s1, int s2, int s3, int s4, int s5)
{
    // Read once: a later change of the main viewport's size does not reach this box. Doubling the
    // halves gives the full size, 320 and 240 becoming 640 x 480.
    const Viewport* main = ObjectRegistry::Get<Viewport>(ViewportSlot);
    if (main)
        skyViewport.Setup(main->halfWidth * 2.0f, main->halfHeight * 2.0f, kSkyFov);
    else
        skyViewport.Setup(640.0f, 480.0f, kSkyFov);
    skyRenderer.SetCamera(&skyCamera);
    skyRenderer.SetViewport(&skyViewport);
    SetEnabled(true, false);

    // Each face runs clockwise as seen from inside the box, where the eye is.
    const float wallY255[4][3] = {{1, 255, 1}, {1, 255, 127}, {255, 255, 127}, {255, 255, 1}};
    const float wallX255[4][3] = {{255, 255, 1}, {255, 255, 127}, {255, 1, 127}, {255, 1, 1}};
    const float wallY1[4][3] = {{255, 1, 1}, {255, 1, 127}, {1, 1, 127}, {1, 1, 1}};
    const float wallX1[4][3] = {{1, 1, 1}, {1, 1, 127}, {1, 255, 127}, {1, 255, 1}};
    const float ceiling[4][3] = {{1, 1, 127}, {255, 1, 127}, {255, 255, 127}, {1, 255, 127}};
    AddQuad(wallY255[0], wallY255[1], wallY255[2], wallY255[3], s1);
    AddQuad(wallX255[0], wallX255[1], wallX255[2], wallX255[3], s2);
    AddQuad(wallY1[0], wallY1[1], wallY1[2], wallY1[3], s3);
    AddQuad(wallX1[0], wallX1[1], wallX1[2], wallX1[3], s4);
    AddQuad(ceiling[0], ceiling[1], ceiling[2], ceiling[3], s5);

    // Lower the box after mapping: the texture coordinates keep the values
    // of the corners as given.
    for (PointNode* node = vertices.head; node; node = node->next)
        node->z += kSkyDrop;
}

void SkyBox::Draw()
{
    skyCamera.x = kSkyEye[0];
    skyCamera.y = kSkyEye[1];
    skyCamera.z = kSkyEye[2];
    // Without a main camera the angles stay as they were.
    if (const Camera* main = ObjectRegistry::Get<Camera>(CameraSlot)) {
        skyCamera.heading = main->heading;
        skyCamera.pitch = main->pitch;
        skyCamera.roll = main->roll;
    }
    // The order matters: the trigonometry follows the new angles, and the planes are then taken
    // from the updated camera.
    skyCamera.UpdateTrig();
    skyViewport.UpdatePlanes(skyCamera);
    for (polygons.cursor = polygons.head; polygons.cursor; polygons.cursor = polygons.cursor->next) {
        skyRenderer.LoadPolygon(*polygons.cursor);
        skyRenderer.Submit();
    }
}
