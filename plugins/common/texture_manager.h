// The texture manager that both renderer plug-ins carry: the table of
// textures read from .mip files, the table of texture styles, and the
// bookkeeping of which texture and kind are current.
//
// What depends on the graphics API is left to a TextureBackend that the
// plug-in implements: the OpenGL plug-in uploads a texture as soon as it is
// read, the Glide plug-in describes it and downloads it on first use.
//
// Indices outside the tables are refused: false, a null style or a size of 0.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/common/gfx_api.h"
#include "plugins/common/mip_file.h"

// One texture slot: everything read from its .mip file. The texels stay held
// for the life of the plug-in (the Glide plug-in downloads from them again
// after an eviction).
struct TextureFile {
    bool loaded = false;          // false until a read succeeds, and after one fails
    int width = 0;                // top level, in texels
    int height = 0;
    int levels = 0;               // mip levels stored in the file
    std::vector<uint16_t> texels; // ARGB 1555, every level, largest first

    // The top level: width x height texels from the start.
    const uint16_t* TopLevel() const { return texels.data(); }
};

// The API-specific half of the manager. Every hook gets a slot index that is
// inside the tables.
class TextureBackend {
public:
    virtual ~TextureBackend() = default;

    // The tables were just created with this many slots, none loaded. The
    // backend sizes its own per-texture data here. False fails GFXInitTexture.
    virtual bool CreateTextures(int textureCount) = 0;

    // Slot `index` was just read from the file at `path`; upload or describe
    // it. `path` is the caller's writable buffer, which the backend may
    // change (the OpenGL plug-in lower-cases it). False fails GFXLoadTexture
    // and leaves the slot unloaded.
    virtual bool PrepareTexture(int index, const TextureFile& file, char* path) = 0;

    // Make slot `index` the texture of what is drawn next. It may be a slot
    // that was never loaded (file.loaded false): the backend must then not
    // read its texels. The result is the style switch's result.
    virtual bool MakeTextureCurrent(int index, const TextureFile& file) = 0;

    // Set up the blending and combining of `kind` (any value; kinds the API
    // does not know change nothing).
    virtual void SetUpKind(int kind) = 0;

    // Called first by every style switch that the manager accepts, before
    // anything is compared. `styleIndex` is the style number for
    // GFXUseTexStyle and -1 for GFXUseTexStylePtr. The OpenGL plug-in sets
    // its texture-coordinate scale here.
    virtual void BeforeStyleSwitch(int /*styleIndex*/, const TexStyle& /*style*/) {}

    // Slot `index` is about to be read again (it may or may not have been
    // loaded or prepared before), or the manager is being destroyed. Release
    // whatever the backend holds for it, as far as the API still allows.
    virtual void ReleaseTexture(int /*index*/) {}
};

class TextureManager {
public:
    // The backend must outlive the manager: define it before the manager
    // in the same file, or the manager inside it.
    explicit TextureManager(TextureBackend& backend);
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // GFXInitTexture: empty tables of textureCount slots and styleCount styles
    // (every style texture 0, kind 0). Refused (false) for a negative count
    // and once tables exist, so style addresses handed out stay valid.
    bool InitTables(int textureCount, int styleCount);

    // GFXLoadTexture: reads the .mip file into the slot, replacing what it
    // held, then hands it to the backend. False for an index outside the
    // table, an unreadable or malformed file, or a failed preparation; the
    // slot is then unloaded. Afterwards no texture counts as current, since
    // the backend may have bound another one while preparing.
    bool LoadTexture(int index, char* path);

    // GFXSetTexStyle: stores (texture, kind) in the style; the texture need
    // not be loaded. Returns the style index (also when it is refused).
    int SetStyle(int style, int texture, int kind);

    // GFXGetTexStyle: the style's record, valid until the manager goes; null
    // outside the table.
    TexStyle* Style(int style);

    // GFXUseTexStyle / GFXUseTexStylePtr: make the style current. Only what
    // differs from the current texture and kind is passed to the backend.
    // False for a style or texture outside the tables, or when the backend
    // could not make the texture current (no texture counts as current then,
    // so the next switch tries again).
    bool UseStyle(int style);
    bool UseStylePtr(const TexStyle* style);

    // GFXGetTexSize: the longer side of the style's texture; 0 when the style
    // or its texture is outside the tables or the texture is not loaded.
    float TexSize(int style) const;

    int textureCount() const { return static_cast<int>(files.size()); }
    int styleCount() const { return static_cast<int>(styles.size()); }
    bool hasTables() const { return tablesCreated; }
    int currentTexture() const { return currentTextureIndex; }
    int currentKind() const { return currentKindValue; }
    // Null outside the table.
    const TextureFile* File(int index) const;

private:
    bool Apply(int styleIndex, const TexStyle& style);
    bool IsTextureIndex(int index) const { return index >= 0 && index < textureCount(); }

    TextureBackend& backend;
    bool tablesCreated = false;
    std::vector<TextureFile> files;
    std::vector<TexStyle> styles;  // never resized after InitTables
    int currentTextureIndex = -1;
    int currentKindValue = -1;
};
