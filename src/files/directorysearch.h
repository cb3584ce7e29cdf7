// Lists the entries of one folder for the resource scans.
#pragma once

#include <memory>

#include "core/str.h"

class TDirectorySearch {
public:
    explicit TDirectorySearch(char const* folder);
    ~TDirectorySearch();
    TDirectorySearch(TDirectorySearch const&) = delete;
    TDirectorySearch& operator=(TDirectorySearch const&) = delete;

    // The next entry other than "." and ".."; with a null flag pointer folders are skipped.
    bool GetNextFile(str* name, bool* isFolder);

private:
    struct Listing;
    std::unique_ptr<Listing> mListing;
};
