// Writes pack files (".ksp", "KSPK") from named blocks of bytes.
#include "packwriter.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "wholefile.h"

namespace {

// Lays out packs in memory and gathers their entries from disk. BuildPack needs two passes over
// the names, because the table stores absolute data offsets and so its own length must be known
// first. Integers are written low byte first.
void AppendInt32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += char(value >> (8 * i) & 0xFF);
}

}  // namespace

bool BuildPack(std::vector<TPackEntry> const& entries, std::string* pack) {
    pack->clear();
    // Starts after signature and count. Entries "a.txt" and "b" take 14 and 10 table bytes, so the
    // first data begins at 32.
    uint64_t offset = 8;
    for (TPackEntry const& entry : entries) {
        // The table stores the length in one byte.
        if (entry.name.size() > 255) return false;
        offset += 1 + entry.name.size() + 8;
    }
    std::string table = "KSPK";
    AppendInt32(table, uint32_t(entries.size()));
    for (TPackEntry const& entry : entries) {
        // Checked in 64 bits, before the casts below could cut anything off.
        if (offset + entry.data.size() > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        table += char(entry.name.size());
        table += entry.name;
        AppendInt32(table, uint32_t(offset));
        AppendInt32(table, uint32_t(entry.data.size()));
        offset += entry.data.size();
    }
    *pack = table;
    for (TPackEntry const& entry : entries) *pack += entry.data;
    return true;
}

bool CollectFolder(std::string const& folder, std::vector<TPackEntry>* entries) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator walk(folder, error);
    if (error) return false;
    // Collected apart, so an unreadable file leaves entries unchanged.
    std::vector<TPackEntry> found;
    for (auto const& item : walk) {
        if (!item.is_regular_file()) continue;
        TPackEntry entry;
        entry.name = std::filesystem::relative(item.path(), folder).generic_string();
        if (!ReadWholeFile(item.path().string(), &entry.data)) return false;
        found.push_back(std::move(entry));
    }
    // Directory order is unspecified; sorting makes the output repeatable.
    std::sort(found.begin(), found.end(), [](TPackEntry const& a, TPackEntry const& b) { return a.name < b.name; });
    entries->insert(entries->end(), found.begin(), found.end());
    return true;
}
