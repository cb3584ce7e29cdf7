// The atlas index from arbitrary bytes, then every entry it names looked up and preloaded.
#include <cstddef>
#include <cstdint>

#include "Torvane/runtime/ctvtexture.h"
#include "files/file.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    TFile::AddMemoryFile("fuzz.atlas.xml", data, unsigned(size));
    LoadAtlas("fuzz.atlas.xml");
    for (char const* name : {"a", "button", "graphics/reelitems.jpg", ""})
        CTVTexture::Get(name);
    PreloadAtlasContent(0.25f, nullptr);
    ReleaseAtlas();
    TFile::AddMemoryFile("fuzz.atlas.xml", nullptr, 0);
    return 0;
}
