// ".fnt" glyph tables from arbitrary bytes, then a line of text laid out in them; the page the
// seed names exists.
#include <cstddef>
#include <cstdint>

#include "Torvane/runtime/ctvfont.h"
#include "files/file.h"
#include "tinypicture.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    AddTinyPicture("fonts/options.png");
    TFile::AddMemoryFile("fonts/fuzz.fnt", data, unsigned(size));
    {
        CTVFont font;
        font.Create("fonts/fuzz.fnt");
        font.SetBounds(TRect(0, 0, 200, 40));
        font.SetFontSize(18);
        font.SetText("Wo 0,9 \xc3\xa9!");
        font.UpdateTextData();
        CTVChar glyph;
        font.GetCharInfo('W', glyph);
    }
    if (LoadedFontCount() != 0)
        __builtin_trap();
    TFile::ShutDownFileSystem();
    return 0;
}
