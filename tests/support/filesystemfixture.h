// A test fixture with an empty file system whose working directory is a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/flatfile.h"
#include "support/tempfolder.h"

class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() : mWorkingDirectory(mRoot.Path()) { Reset(); }
    ~FileSystemTest() override { Reset(); }

    static void Reset() {
        TFile::ShutDownFileSystem();
        TFile::mIgnoredFiles.clear();
        TFlatFile::mFlatFiles.clear();
        TFile::mUserDir = str();
        TFile::mCommonDir = str();
        TFile::mDesktopDir = str();
        TFile::mFirstPeek = false;
    }

    // Reads a whole resource, or "<closed>" when it does not open.
    static std::string ReadResource(char const* name, eFileMode mode = eFileReadBinary) {
        TFile file;
        if (!file.Open(name, mode)) return "<closed>";
        std::string bytes(file.Size() + 16, '\0');
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        return bytes;
    }

    static bool WriteResource(char const* name, std::string const& bytes) {
        TFile file;
        if (!file.Open(name, eFileWriteBinary)) return false;
        bool const written = file.Write(bytes.data(), bytes.size()) == bytes.size();
        file.Close();
        return written;
    }

    TempFolder mRoot;
    ScopedWorkingDirectory mWorkingDirectory;
};

// Pack bytes written by hand, so tests can also state offsets and lengths that do not fit.
struct RawPackEntry {
    std::string name;
    int32_t offset;
    int32_t length;
};

inline void AppendInt32(std::string& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out += char(uint32_t(value) >> (8 * i) & 0xFF);
}

inline std::string RawPack(std::vector<RawPackEntry> const& entries, std::string const& data, int32_t count) {
    std::string out = "KSPK";
    AppendInt32(out, count);
    for (RawPackEntry const& entry : entries) {
        out += char(entry.name.size());
        out += entry.name;
        AppendInt32(out, entry.offset);
        AppendInt32(out, entry.length);
    }
    return out + data;
}

// A well-formed pack: each entry's data follows the table, in order.
inline std::string Pack(std::vector<std::pair<std::string, std::string>> const& files) {
    size_t table = 8;
    for (auto const& file : files) table += 1 + file.first.size() + 8;
    std::vector<RawPackEntry> entries;
    std::string data;
    for (auto const& file : files) {
        entries.push_back({file.first, int32_t(table + data.size()), int32_t(file.second.size())});
        data += file.second;
    }
    return RawPack(entries, data, int32_t(files.size()));
}

// A "ZXML" file holding the text.
inline std::string Zxml(std::string const& text) {
    uLongf packed = compressBound(uLong(text.size()));
    std::string stream(packed, '\0');
    compress(reinterpret_cast<Bytef*>(stream.data()), &packed, reinterpret_cast<Bytef const*>(text.data()),
             uLong(text.size()));
    stream.resize(packed);
    std::string out = "ZXML";
    AppendInt32(out, int32_t(packed));
    AppendInt32(out, int32_t(text.size()));
    return out + stream;
}
