// Writes pack files (".ksp", "KSPK") from named blocks of bytes.
#pragma once

#include <string>
#include <vector>

struct TPackEntry {
    std::string name;  // resource name, at most 255 bytes; "/" separates folders
    std::string data;
};

// The whole pack: signature, count, the table, then each entry's data in table order.
// Fails (empty result and false) for a name longer than 255 bytes or a pack beyond 2 GiB.
bool BuildPack(std::vector<TPackEntry> const& entries, std::string* pack);

// Every file below folder as an entry named by its path relative to folder, in name order.
bool CollectFolder(std::string const& folder, std::vector<TPackEntry>* entries);
