// A small bitmap font for engine text tests: "fonts/tiny.fnt" over a 64 x 64 glyph page.
#pragma once

// Native size 16, horizontal spacing 1: 'A' is 8 wide at x offset 1 and advances 10; 'B', 0xE9,
// 0xA3, 0x20AC and 0xFF80 are 6 wide and advance 8. Every glyph is 10 high at y offset 2.
// Registers the memory files; call it again after a platform has ended.
void AddTinyFont();
