#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::skeletal {

/// One image of a text atlas. Sizes in pixels.
struct AtlasPage {
    /// The image name as written in the atlas, and the path it resolves to (relative to the atlas's folder).
    std::string name;
    std::string imagePath;
    /// 0 when the atlas does not say; then the texture's size is used once it is loaded.
    int width = 0;
    int height = 0;
    std::string format = "RGBA8888";
    bool linearFilter = true;
    /// Colours in the image are premultiplied by alpha.
    bool premultipliedAlpha = false;
    /// The page's texture, from the texture cache; null until a skeleton loads the atlas from a file.
    RefPtr<Texture> texture;
};

/// One packed picture of a page. Pixel rectangles are y down from the page's top-left corner.
struct AtlasRegion {
    std::string name;
    size_t page = 0;
    int x = 0;
    int y = 0;
    /// The packed size in the picture's own orientation (before the packer turned it).
    int width = 0;
    int height = 0;
    /// The picture was stored turned 90 degrees counter-clockwise, so it covers height x width pixels.
    bool rotated = false;
    /// Whitespace the packer trimmed: the untrimmed size, and the packed part's offset from the untrimmed
    /// picture's left and bottom edges.
    int offsetX = 0;
    int offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    /// Frame number of a numbered sequence; -1 when the picture is not part of one.
    int index = -1;
    /// Texture coordinates of the covered rectangle on the page (0..1, v down).
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

/// A parsed text atlas: pages (each image with its size, format and filter) followed by their regions.
/// Both the older "xy/size/orig/offset" and the newer "bounds/offsets" region lines are read.
/// Shared by the skeletons made from it; each page holds its texture (the cache may drop its own entry).
class Atlas {
public:
    /// Null when the text is not an atlas (no page, a region outside a page, a number that does not
    /// parse); `error` then says why. Image paths are resolved against `directory` ("" or ending in "/").
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& directory, std::string* error);

    [[nodiscard]] const std::vector<AtlasPage>& getPages() const { return m_pages; }
    [[nodiscard]] const std::vector<AtlasRegion>& getRegions() const { return m_regions; }
    /// The first region of that name (the lowest index of a sequence comes first in packer output); null when none.
    [[nodiscard]] const AtlasRegion* findRegion(const std::string& name) const;

    /// Null when the atlas file is missing or malformed or a page image does not load; `error` says why.
    /// Page images resolve relative to the atlas's folder and come from the texture cache.
    static std::shared_ptr<Atlas> createFromFile(const std::string& atlasFile, std::string* error);

    /// Sets a page's size when the atlas did not give it (from its texture) and recomputes its regions' UVs.
    void setPageSize(size_t page, int width, int height);

private:
    void updateUVs(size_t page);

    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
};

} // namespace engine::skeletal
