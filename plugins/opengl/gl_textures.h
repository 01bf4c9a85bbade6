// The OpenGL half of the texture manager: uploads each texture as soon as it
// is read, binds it by style, switches alpha test and blending by kind, and
// sets the texture-coordinate scale of the sky side textures.
#pragma once

#include <vector>

#include "plugins/common/texture_manager.h"

// How a texture is uploaded, chosen by its lower-cased path: "font" before
// "sky", anything else mipmapped.
enum class TextureTreatment { Font, Sky, Mipmapped };
TextureTreatment TreatmentForPath(const char* lowerCasePath);

// Lower-cases a NUL-terminated path in place (ASCII letters only).
void LowerCaseInPlace(char* path);

// The scale of v for the sky side textures, which span 0..128 in v: 2 for
// them, 1 for everything else. By style number (GFXUseTexStyle) and by
// texture number (GFXUseTexStylePtr); with the game's catalogue both name
// the same textures.
float TexCoordScaleForStyle(int style);
float TexCoordScaleForTexture(int texture);

class OpenGLTextures : public TextureBackend {
public:
    bool CreateTextures(int textureCount) override;
    bool PrepareTexture(int index, const TextureFile& file, char* path) override;
    bool MakeTextureCurrent(int index, const TextureFile& file) override;
    void SetUpKind(int kind) override;
    void BeforeStyleSwitch(int styleIndex, const TexStyle& style) override;

    // The scale applied to v of perspective polygons.
    float texCoordScale() const { return *scale; }
    // The scale lives in the plug-in's identification record.
    void SetScaleStorage(float* storage) { scale = storage; }

private:
    float ownScale = 1.0f;
    float* scale = &ownScale;
    std::vector<unsigned> names;  // one OpenGL texture name per slot, 0 until uploaded
};
