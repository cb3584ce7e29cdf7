// The contact sheet: every picture on one labelled PNG beside the assets folder, for review.
#include <algorithm>
#include <cmath>

#include "jobs.h"
#include "textpainter.h"

// Lays the generated pictures out in a grid, eight to a row in name order, each shrunk to fit its
// cell over a checker and labelled with its name and size. It merges the pictures with the kept
// ones first, so it has to run after the jobs that supply both.
void WriteContactSheet(TOutput& out)
{
    std::map<std::string, TCanvas> all = out.Pictures();
    // A kept picture whose name is already in the map is ignored, as insert does not overwrite.
    for (auto& kept : out.Kept())
        all.insert(kept);
    const int cellW = 260, cellH = 230, thumbW = 240, thumbH = 190, columns = 8;
    // Rounds up: 17 pictures need (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    TCanvas sheet(columns * cellW, rows * cellH + 40, Rgb(0x1B2A1E));
    TTextStyle title;
    title.size = 22;
    PaintText(sheet, "Canopy Cash - generated pictures", title, 10, 20, EAlign::kLeft);
    TTextStyle label;
    label.face = "DejaVuSansCondensed.ttf";
    label.size = 12;
    int index = 0;
    for (auto const& [name, picture] : all) {
        const int cx = (index % columns) * cellW, cy = 40 + (index / columns) * cellH;
        // Counted before the skip below, so an empty picture leaves a blank cell.
        ++index;
        if (picture.Width() == 0 || picture.Height() == 0)
            continue;
        // The 1.0 stops small pictures being enlarged. An 800 x 600 picture gets min(0.3, 0.317) =
        // 0.3 and becomes 240 x 180.
        const float scale = std::min({1.0f, float(thumbW) / picture.Width(), float(thumbH) / picture.Height()});
        const float w = picture.Width() * scale, h = picture.Height() * scale;
        const int left = cx + (cellW - static_cast<int>(w)) / 2, top = cy + 6;
        // A checker shows transparency.
        sheet.Shade(left, top, left + static_cast<int>(std::ceil(w)), top + static_cast<int>(std::ceil(h)),
                    [](float x, float y) {
                        return ((static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2) ? Rgb(0x6A6A6A) : Rgb(0x9A9A9A);
                    });
        sheet.Draw(picture, static_cast<float>(left), static_cast<float>(top), scale);
        PaintText(sheet, name, FitText(name, label, cellW - 8), cx + cellW / 2.0f, cy + thumbH + 16.0f);
        const std::string size = std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
        PaintText(sheet, size, label, cx + cellW / 2.0f, cy + thumbH + 31.0f);
    }
    const std::string path = out.Root() + "-contactsheet.png";
    if (!WritePng(path, sheet.ToImage(), false))
        out.Error("cannot write " + path);
}
