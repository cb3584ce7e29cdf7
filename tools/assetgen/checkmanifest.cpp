// The generator's check of its output against the manifest.
#include <algorithm>
#include <cctype>
#include <set>

#include "game/assetmanifest.h"
#include "jobs.h"
#include "paths.h"

namespace {

// Compares what the generator produced with what the manifest asks for and reports each mismatch
// through out.Error. CheckManifest goes through the pictures, then the path shapes, then the file
// names, and carries on after a mismatch so that one run can list several. It works on what out
// holds at the moment of the call, so the jobs must have finished first.
bool LowerCase(std::string const& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

void CheckPicture(TOutput& out, manifest::Picture const& spec, std::map<std::string, TCanvas> const& pictures)
{
    const std::string name = spec.name;
    auto found = pictures.find(name);
    // A missing picture has to end its check here, because the size test below reads through
    // found, which refers to no entry when the name is absent.
    if (found == pictures.end()) {
        out.Error("picture not made: " + name);
        return;
    }
    if (!LowerCase(name))
        out.Error("picture name not in lower case: " + name);
    if (found->second.Width() != spec.width || found->second.Height() != spec.height)
        out.Error("picture of the wrong size: " + name);
    // The tests for a positive frame size come first so that the divisions after them are skipped
    // when a side is zero. A 960 x 200 sheet of 120 x 200 frames gives 8 x 1 = 8 frames.
    if (spec.frameWidth <= 0 || spec.frameHeight <= 0 ||
        (spec.width / spec.frameWidth) * (spec.height / spec.frameHeight) != spec.frames)
        out.Error("frame grid does not give the frame count: " + name);
    // A pieceHeight of zero stands for one piece of the full height, so a tall sheet passes the
    // side limit only if it is cut into pieces. The width is not cut.
    const int pieceHeight = spec.pieceHeight > 0 ? spec.pieceHeight : spec.height;
    if (spec.width > manifest::kMaxSide || pieceHeight > manifest::kMaxSide)
        out.Error("picture side above 1024 without links: " + name);
    if (spec.pieceHeight > 0 && spec.pieceHeight % spec.frameHeight != 0)
        out.Error("pieces cut through frames: " + name);
    if (spec.store == manifest::Store::kAtlas &&
        (spec.width > manifest::kAtlasPageSide || spec.height > manifest::kAtlasPageSide))
        out.Error("atlas entry larger than a page: " + name);
}

void CheckPath(TOutput& out, manifest::PathShape const& shape)
{
    const std::vector<manifest::Point> points = PathPoints(shape);
    if (points.size() < 2)
        out.Error(std::string("path with fewer than two points: ") + shape.name);
    // Only neighbouring points are compared, so a closed path may end on its first point.
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].x == points[i - 1].x && points[i].y == points[i - 1].y)
            out.Error(std::string("path with a zero-length segment: ") + shape.name);
}

}  // namespace

void CheckManifest(TOutput& out)
{
    const std::map<std::string, TCanvas> pictures = out.Pictures();
    for (manifest::Picture const& spec : manifest::kPictures)
        CheckPicture(out, spec, pictures);
    for (manifest::PathShape const& shape : manifest::kPathShapes)
        CheckPath(out, shape);
    const std::vector<std::string> written = out.Files();
    const std::set<std::string> files(written.begin(), written.end());
    std::vector<std::string> expected;
    for (char const* name : manifest::kSounds)
        expected.push_back(name);
    for (char const* name : manifest::kMusic)
        expected.push_back(name);
    for (manifest::Voice const& voice : manifest::kVoices)
        expected.push_back("sounds/voice/" + std::to_string(voice.code) + ".ogg");
    for (manifest::Font const& font : manifest::kFonts)
        expected.push_back(font.name);
    for (char const* name : manifest::kDataFiles)
        expected.push_back(name);
    // This runs one way: a listed file that was not written is an error, a written file that is
    // not listed is not.
    for (std::string const& name : expected)
        if (!files.count(name))
            out.Error("file not made: " + name);
    for (std::string const& name : written)
        if (!LowerCase(name))
            out.Error("file name not in lower case: " + name);
}
