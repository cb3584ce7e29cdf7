// Where the generator's files go: the assets folder, with the pictures kept for the atlas,
// the contact sheet and the self-check.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "canvas.h"

class TOutput {
public:
    explicit TOutput(std::string root);

    // Writes a file under the assets folder, making its folders; the name must be lower case.
    void Write(std::string const& name, std::string const& bytes);
    void Write(std::string const& name, std::vector<unsigned char> const& bytes);
    // Writes a picture of the manifest as its file (or its pieces and links) unless it is an
    // atlas entry, and keeps it.
    void Picture(std::string const& name, TCanvas const& canvas);
    // A picture outside the manifest (glyph and atlas pages): PNG or JPEG by its extension.
    void WriteImage(std::string const& name, TCanvas const& canvas, bool alpha);
    // A picture for the contact sheet only.
    void Keep(std::string const& name, TCanvas const& canvas);

    void Error(std::string const& message);
    std::vector<std::string> Errors() const;
    std::map<std::string, TCanvas> Pictures() const;
    std::map<std::string, TCanvas> Kept() const;
    std::vector<std::string> Files() const;
    std::string const& Root() const { return mRoot; }

private:
    std::string mRoot;
    mutable std::mutex mLock;
    std::map<std::string, TCanvas> mPictures;
    std::map<std::string, TCanvas> mKept;
    std::vector<std::string> mFiles;
    std::vector<std::string> mErrors;
};

