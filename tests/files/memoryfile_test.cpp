// Memory files: registered blocks found by name, read-only, text mode.
#include "files/memoryfile.h"
#include "support/filesystemfixture.h"

namespace {

using MemoryFileTest = FileSystemTest;

TEST_F(MemoryFileTest, TextModeDropsCarriageReturns) {
    static char const block[] = {'a', '\r', '\n', 'b'};
    TFile::AddMemoryFile("Cursor.PNG", block, 4);
    TFile file;
    ASSERT_TRUE(file.Open("cursor.png", eFileReadText));
    char buffer[4];
    // Three characters are asked for and delivered, but the dropped carriage return makes that
    // four bytes of the block. Tell counts the bytes of the block and gives 4.
    EXPECT_EQ(std::string(buffer, file.Read(buffer, 3)), "a\nb");
    EXPECT_EQ(file.Tell(), 4);
    EXPECT_TRUE(file.AtEOF());
}

TEST_F(MemoryFileTest, SeeksStayInsideTheBlock) {
    static char const block[] = "xyz";
    // The length 3 leaves out the terminating zero of the literal.
    TFile::AddMemoryFile("m", block, 3);
    TFile file;
    ASSERT_TRUE(file.Open("m", eFileReadBinary));
    EXPECT_FALSE(file.AtEOF());
    file.Seek(5, eFileSeekCurrent);
    EXPECT_EQ(file.Tell(), 3);
    // Being at the end position is enough here, while a pack entry reports its end only after a
    // read has run into it.
    EXPECT_TRUE(file.AtEOF());
    file.Unget();
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'z');
    file.Seek(0, eFileSeekEnd);
    EXPECT_EQ(file.Tell(), long(file.Size()));
}

TEST_F(MemoryFileTest, ReadOnlyRemovableAndNeverAnAddress) {
    static char const block[] = "abc";
    TFile::AddMemoryFile("m", block, 3);
    TMemoryFile memory;
    EXPECT_FALSE(memory.Open("&m", eFileWriteBinary));
    // A name built from the block's real address and length must not open, as blocks are found by
    // registered name alone.
    EXPECT_FALSE(memory.Open(str::getFormatted("&%lu,3", (unsigned long)block), eFileReadBinary));
    EXPECT_TRUE(memory.Open("&m", eFileReadBinary));
    // A null block removes the registration.
    TFile::AddMemoryFile("m", nullptr, 0);
    EXPECT_FALSE(TFile::Exists("m"));
    EXPECT_FALSE(memory.Open("&m", eFileReadBinary));
}

}  // namespace
