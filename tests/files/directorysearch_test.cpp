// Folder listings for the scans.
#include "files/directorysearch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "support/tempfolder.h"

namespace {

std::set<std::string> List(std::string const& folder, bool withFolders) {
    TDirectorySearch search(folder.c_str());
    std::set<std::string> names;
    str name;
    // This stays false when a null pointer is passed for it, so names listed without folders get
    // no slash.
    bool isFolder = false;
    while (search.GetNextFile(&name, withFolders ? &isFolder : nullptr)) {
        names.insert(std::string(name.c_str()) + (isFolder ? "/" : ""));
    }
    // A search that has reached its end must keep answering false.
    EXPECT_FALSE(search.GetNextFile(&name, nullptr));
    return names;
}

TEST(DirectorySearchTest, FoldersAreMarkedOrLeftOut) {
    TempFolder root;
    root.Write("a.txt", "");
    root.Write("Sub/b.txt", "");
    ASSERT_EQ(symlink((root.Path() + "/Sub").c_str(), (root.Path() + "/link").c_str()), 0);
    // The link counts as a folder because its target is one, so the next listing leaves it out
    // along with Sub.
    EXPECT_EQ(List(root.Path(), true), (std::set<std::string>{"a.txt", "Sub/", "link/"}));
    EXPECT_EQ(List(root.Path(), false), (std::set<std::string>{"a.txt"}));
    EXPECT_TRUE(List(root.Path() + "/missing", true).empty());
}

}  // namespace
