/*
 * Holds a table of texture slots and a table of styles, each style naming a slot and a kind, and
 * passes work on to a TextureBackend. InitTables has to succeed first, because until then both
 * tables are empty and their indices are refused. LoadTexture fills a slot and lets the backend
 * prepare it. Both ways of using a style meet in Apply, which compares the request with the
 * current texture and kind and skips the backend calls that would change nothing.
 */
#include "plugins/common/texture_manager.h"

#include <algorithm>
#include <new>
#include <utility>

TextureManager::TextureManager(TextureBackend& backend) : backend(backend) {}

TextureManager::~TextureManager()
{
    for (int i = 0; i < textureCount(); ++i)
        backend.ReleaseTexture(i);
}

bool TextureManager::InitTables(int textureCount, int styleCount)
{
    if (tablesCreated || textureCount < 0 || styleCount < 0)
        return false;
    // A failure here or in the backend empties both tables and leaves tablesCreated false, so a
    // later call can try again.
    try {
        styles.assign(static_cast<size_t>(styleCount), TexStyle{0, 0});
        files.resize(static_cast<size_t>(textureCount));
    } catch (const std::bad_alloc&) {
        styles.clear();
        files.clear();
        return false;
    }
    if (!backend.CreateTextures(textureCount)) {
        styles.clear();
        files.clear();
        return false;
    }
    tablesCreated = true;
    return true;
}

bool TextureManager::LoadTexture(int index, char* path)
{
    if (!IsTextureIndex(index))
        return false;
    TextureFile& slot = files[static_cast<size_t>(index)];
    // Released before the read, so the backend gives up the old texture even when the new file
    // turns out to be unreadable.
    backend.ReleaseTexture(index);
    slot = TextureFile{};
    currentTextureIndex = -1;

    MipImage image;
    if (!path || !ReadMipFile(path, image))
        return false;
    slot.width = image.width;
    slot.height = image.height;
    slot.levels = image.levels;
    slot.texels = std::move(image.texels);
    slot.loaded = true;

    const bool prepared = backend.PrepareTexture(index, slot, path);
    currentTextureIndex = -1;
    if (!prepared) {
        backend.ReleaseTexture(index);
        slot = TextureFile{};
    }
    return prepared;
}

int TextureManager::SetStyle(int style, int texture, int kind)
{
    if (style >= 0 && style < styleCount())
        styles[static_cast<size_t>(style)] = TexStyle{texture, kind};
    return style;
}

TexStyle* TextureManager::Style(int style)
{
    if (style < 0 || style >= styleCount())
        return nullptr;
    return &styles[static_cast<size_t>(style)];
}

bool TextureManager::UseStyle(int style)
{
    const TexStyle* record = Style(style);
    return record && Apply(style, *record);
}

bool TextureManager::UseStylePtr(const TexStyle* style)
{
    return style && Apply(-1, *style);
}

bool TextureManager::Apply(int styleIndex, const TexStyle& style)
{
    // A copy: the record may be the caller's and may change under the hooks.
    const TexStyle wanted = style;
    // Checked before the first hook, so a refused style leaves the current texture and kind as
    // they were.
    if (!IsTextureIndex(wanted.texture))
        return false;
    backend.BeforeStyleSwitch(styleIndex, wanted);

    bool ready = true;
    if (wanted.texture != currentTextureIndex)
        ready = backend.MakeTextureCurrent(wanted.texture, files[static_cast<size_t>(wanted.texture)]);
    if (wanted.kind != currentKindValue)
        backend.SetUpKind(wanted.kind);
    // After a failed switch the texture is forgotten but the kind is kept, since SetUpKind has run
    // for it or it was already current.
    currentTextureIndex = ready ? wanted.texture : -1;
    currentKindValue = wanted.kind;
    return ready;
}

float TextureManager::TexSize(int style) const
{
    if (style < 0 || style >= styleCount())
        return 0.0f;
    const TextureFile* file = File(styles[static_cast<size_t>(style)].texture);
    if (!file || !file->loaded)
        return 0.0f;
    // A 64 x 256 texture gives 256.
    return static_cast<float>(std::max(file->width, file->height));
}

const TextureFile* TextureManager::File(int index) const
{
    return IsTextureIndex(index) ? &files[static_cast<size_t>(index)] : nullptr;
}
