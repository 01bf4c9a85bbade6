/*
 * Uploads texture files to OpenGL and binds them for drawing with the alpha test, blending and v
 * scale they need. CreateTextures sizes the table of names, PrepareTexture gives a slot its name
 * and image, and MakeTextureCurrent binds it; indices have to lie below the count given to
 * CreateTextures. Words in a texture's path decide how it is converted and filtered.
 */
#include "plugins/opengl/gl_textures.h"

#include <cstring>
#include <new>

#include "plugins/common/texture_catalogue_table.h"
#include "plugins/opengl/gl_api.h"
#include "plugins/opengl/gl_window.h"
#include "plugins/opengl/texel_conversion.h"

namespace {

// Drops errors left by earlier calls, so that the check after Upload reports on the upload alone.
// The limit of 16 ends the loop even if glGetError keeps returning errors.
void ClearGLErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void SetFilters(GLint minFilter, GLint magFilter)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

// Uploads the top level of the file; true when OpenGL took it.
bool Upload(const TextureFile& file, TextureTreatment treatment)
{
    const size_t count = static_cast<size_t>(file.width) * static_cast<size_t>(file.height);
    switch (treatment) {
    case TextureTreatment::Font: {
        // Only level 0 is uploaded for fonts and skies, so their minifying filter must not use
        // mipmaps; the texture would otherwise be incomplete.
        SetFilters(GL_NEAREST, GL_NEAREST);
        const std::vector<uint8_t> rgba = ConvertToRgba(file.TopLevel(), count);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, file.width, file.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return true;
    }
    case TextureTreatment::Sky: {
        SetFilters(GL_LINEAR, GL_LINEAR);
        const std::vector<uint8_t> rgb = ConvertToRgb(file.TopLevel(), count);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, file.width, file.height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return true;
    }
    case TextureTreatment::Mipmapped: {
        SetFilters(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
        const std::vector<uint8_t> rgb = ConvertToRgb(file.TopLevel(), count);
        // Builds every level down to 1 x 1, as the mipmap filter requires, and returns 0 on
        // success.
        return gluBuild2DMipmaps(GL_TEXTURE_2D, 3, file.width, file.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data()) == 0;
    }
    }
    return false;
}

}  // namespace

TextureTreatment TreatmentForPath(const char* lowerCasePath)
{
    // The search covers the whole path, directories included, so "sky/font.mip" counts as a font.
    if (std::strstr(lowerCasePath, "font"))
        return TextureTreatment::Font;
    if (std::strstr(lowerCasePath, "sky"))
        return TextureTreatment::Sky;
    return TextureTreatment::Mipmapped;
}

void LowerCaseInPlace(char* path)
{
    for (char* c = path; *c; ++c)
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
}

float TexCoordScaleForStyle(int style)
{
    return IsSkySideStyle(style) ? 2.0f : 1.0f;
}

float TexCoordScaleForTexture(int texture)
{
    return IsSkySideTexture(texture) ? 2.0f : 1.0f;
}

bool OpenGLTextures::CreateTextures(int textureCount)
{
    try {
        names.assign(static_cast<size_t>(textureCount), 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool OpenGLTextures::PrepareTexture(int index, const TextureFile& file, char* path)
{
    if (!HasGLContext())
        return false;
    unsigned& name = names[static_cast<size_t>(index)];
    // Converted rows are unpadded: an RGB row 2 texels wide has 6 bytes, where the default
    // alignment would expect 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A slot prepared again keeps its name and only has its image replaced.
    if (name == 0)
        glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);

    // Changes the caller's buffer. TreatmentForPath matches lower-case words only, so "FONT" would
    // otherwise be mipmapped.
    LowerCaseInPlace(path);
    ClearGLErrors();
    const bool taken = Upload(file, TreatmentForPath(path));
    return taken && glGetError() == GL_NO_ERROR;
}

bool OpenGLTextures::MakeTextureCurrent(int index, const TextureFile&)
{
    if (index == 0) {
        // The font: its black texels have alpha 0 and are not drawn.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.01f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, names[static_cast<size_t>(index)]);
    return true;
}

void OpenGLTextures::SetUpKind(int kind)
{
    // Any other kind leaves blending as the previous one set it.
    if (kind == kGfxTexturedOpaque) {
        glDisable(GL_BLEND);
    } else if (kind == kGfxTexturedTranslucent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// A negative styleIndex carries no style number, so the scale follows the style's texture instead.
// It is written through the scale pointer, and storage given to SetScaleStorage therefore has to
// stay valid while this object is in use.
void OpenGLTextures::BeforeStyleSwitch(int styleIndex, const TexStyle& style)
{
    *scale = styleIndex >= 0 ? TexCoordScaleForStyle(styleIndex) : TexCoordScaleForTexture(style.texture);
}
