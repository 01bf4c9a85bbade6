/*
 * Copies the picture from the window's frame buffer into a texture before a swap, and later reads
 * that texture back to write it as a PNG. One file-wide record holds the texture, its size and the
 * area last copied; saving relies on CaptureFrame having filled it. Both functions put back the 2D
 * texture binding they found, so the drawing code keeps its current texture.
 */
#include "plugins/opengl/frame_capture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "plugins/opengl/gl_api.h"
#include "plugins/opengl/png_writer.h"

namespace {

struct Capture {
    GLuint texture = 0;
    int textureWidth = 0;  // powers of two, at least the area's size
    int textureHeight = 0;
    PictureRect area;
    bool valid = false;
} capture;

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    // The bound on p keeps the shift from overflowing a signed int. An n of 640 gives 1024, and an
    // exact power such as 512 stays as it is.
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// Binds the capture texture, making it large enough for the area.
void PrepareCaptureTexture(const PictureRect& area)
{
    if (capture.texture == 0)
        glGenTextures(1, &capture.texture);
    glBindTexture(GL_TEXTURE_2D, capture.texture);
    // The texture is kept while it covers the area both ways: one made as 1024 x 512 for 640 x 480
    // still serves 800 x 500.
    if (capture.textureWidth >= area.width && capture.textureHeight >= area.height)
        return;
    capture.textureWidth = PowerOfTwoAtLeast(area.width);
    capture.textureHeight = PowerOfTwoAtLeast(area.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, capture.textureWidth, capture.textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
}

}  // namespace

void CaptureFrame(const PictureRect& area)
{
    if (area.width < 1 || area.height < 1)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    PrepareCaptureTexture(area);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area.x, area.y, area.width, area.height);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    capture.area = area;
    capture.valid = true;
}

bool SaveCapturedFrame(const char* path, int width, int height)
{
    if (!capture.valid || !path || width < 1 || height < 1)
        return false;
    const size_t textureBytes = static_cast<size_t>(capture.textureWidth) * capture.textureHeight * 3;
    std::vector<uint8_t> texels(textureBytes);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, capture.texture);
    // Rows come back without padding, which the buffer size and the index arithmetic below rely
    // on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

    // OpenGL keeps the bottom row first; the PNG starts with the top row.
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 3);
    const PictureRect& area = capture.area;
    for (int row = 0; row < height; ++row) {
        const int fromBottom = height - 1 - row;
        // The product is formed in 64 bits so it cannot overflow. With an area 960 high saved at
        // 480, row 0 has fromBottom 479 and reads source row 958.
        const int sourceRow = static_cast<int>(static_cast<long long>(fromBottom) * area.height / height);
        for (int column = 0; column < width; ++column) {
            const int sourceColumn = static_cast<int>(static_cast<long long>(column) * area.width / width);
            const uint8_t* from =
                &texels[(static_cast<size_t>(sourceRow) * capture.textureWidth + sourceColumn) * 3];
            std::memcpy(&image[(static_cast<size_t>(row) * width + column) * 3], from, 3);
        }
    }
    return WriteRgbPng(path, width, height, image);
}

void ForgetCapturedFrame()
{
    // The texture name is dropped, not deleted. With it back at 0 the next capture generates a new
    // texture, and saving fails until then.
    capture = Capture{};
}
