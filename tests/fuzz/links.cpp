// Link files from arbitrary bytes: the chain of pieces behind a picture, and its measures. The
// same bytes link the two pictures a piece may name, so chains nest and may loop.
#include <cstddef>
#include <cstdint>

#include "Torvane/runtime/ctvtexture.h"
#include "files/file.h"
#include "tinypicture.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    AddTinyPicture("pictures/a.png");
    AddTinyPicture("pictures/b.png");
    for (char const* links : {"pictures/whole_links.xml", "pictures/a.png_links.xml", "pictures/b.png_links.xml"})
        TFile::AddMemoryFile(links, data, unsigned(size));
    std::shared_ptr<CTVTexture> picture = CTVTexture::Create(8, 8, false);
    CTVTexture::GetLinkedTextures("pictures/whole", picture);
    if (picture) {
        picture->GetWidth();
        picture->GetHeight();
    }
    TFile::ShutDownFileSystem();
    return 0;
}
