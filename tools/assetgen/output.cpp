// Writing the generated files.
#include "output.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "game/assetmanifest.h"
#include "common/imagewriter.h"
#include "common/wholefile.h"

namespace {

// Makes the folder before each slash, so "out/music/a.ogg" gives "out" and then "out/music"; the
// part after the last slash is left alone.
void MakeFolders(std::string const& path)
{
    // The search starts at 1 to step over a leading slash. The result of mkdir is ignored because
    // a folder that exists already also counts as an error.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

manifest::Picture const* Spec(std::string const& name)
{
    for (manifest::Picture const& picture : manifest::kPictures)
        if (name == picture.name)
            return &picture;
    return nullptr;
}

// The piece counts from 0 but the name from 1: "a/b.png" with piece 1 gives "a/b_2.png". The name
// must have a dot, or substr throws.
std::string PieceName(std::string const& name, int piece)
{
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_" + std::to_string(piece + 1) + name.substr(dot);
}

std::string BaseName(std::string const& name)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name comes back.
    return name.substr(name.rfind('/') + 1);
}

}  // namespace

TOutput::TOutput(std::string root) : mRoot(std::move(root))
{
    // The added slash makes the root folder itself count as a folder to create.
    MakeFolders(mRoot + "/");
}

void TOutput::Write(std::string const& name, std::string const& bytes)
{
    for (char c : name)
        if (std::isupper(static_cast<unsigned char>(c)))
            Error("asset name not in lower case: " + name);
    const std::string path = mRoot + "/" + name;
    MakeFolders(path);
    if (!WriteWholeFile(path, bytes))
        Error("cannot write " + path);
    // Locked only now, because Error takes the same non-recursive mutex and the disk work need not
    // hold up other threads.
    std::lock_guard<std::mutex> hold(mLock);
    mFiles.push_back(name);
}

void TOutput::Write(std::string const& name, std::vector<unsigned char> const& bytes)
{
    Write(name, std::string(bytes.begin(), bytes.end()));
}

void TOutput::WriteImage(std::string const& name, TCanvas const& canvas, bool alpha)
{
    const std::string path = mRoot + "/" + name;
    MakeFolders(path);
    // The length test keeps the subtraction from wrapping on short names. Any other ending is
    // written as JPEG.
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    TRgbaImage image = canvas.ToImage();
    if (!(png ? WritePng(path, image, alpha) : WriteJpeg(path, image, 92)))
        Error("cannot write " + path);
    std::lock_guard<std::mutex> hold(mLock);
    mFiles.push_back(name);
}

void TOutput::Picture(std::string const& name, TCanvas const& canvas)
{
    manifest::Picture const* spec = Spec(name);
    if (!spec) {
        Error("picture not in the manifest: " + name);
        return;
    }
    {
        // The inner block frees the lock before WriteImage and Write, which take it themselves.
        std::lock_guard<std::mutex> hold(mLock);
        mPictures[name] = canvas;
    }
    if (spec->store == manifest::Store::kAtlas)
        return;
    if (spec->pieceHeight <= 0) {
        WriteImage(name, canvas, spec->alpha);
        return;
    }
    // Pieces one below the other, the first under the picture's own name.
    std::string links;
    int piece = 0;
    // A picture 700 high with pieces of 300 gives tops 0, 300 and 600, the last piece only 100
    // high.
    for (int top = 0; top < canvas.Height(); top += spec->pieceHeight, ++piece) {
        const int height = std::min(spec->pieceHeight, canvas.Height() - top);
        TCanvas part = canvas.Crop(0, top, canvas.Width(), height);
        if (piece == 0) {
            WriteImage(name, part, spec->alpha);
            continue;
        }
        const std::string pieceName = PieceName(name, piece);
        WriteImage(pieceName, part, spec->alpha);
        links += "<link name=\"here:" + BaseName(pieceName) + "\" xOffset=\"0\" yOffset=\"" +
                 std::to_string(top) + "\"/>\n";
    }
    // Written even when one piece was enough, and then empty.
    Write(name + "_links.xml", links);
}

void TOutput::Keep(std::string const& name, TCanvas const& canvas)
{
    std::lock_guard<std::mutex> hold(mLock);
    mKept[name] = canvas;
}

void TOutput::Error(std::string const& message)
{
    std::lock_guard<std::mutex> hold(mLock);
    mErrors.push_back(message);
}

// Returns a copy, so the caller can read it without the lock while jobs go on adding.
std::vector<std::string> TOutput::Errors() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mErrors;
}

std::map<std::string, TCanvas> TOutput::Pictures() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPictures;
}

std::map<std::string, TCanvas> TOutput::Kept() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mKept;
}

std::vector<std::string> TOutput::Files() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFiles;
}
