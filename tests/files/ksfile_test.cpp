// The stdio-like file functions, the null handle included.
#include "files/ksfile.h"
#include "support/filesystemfixture.h"

namespace {

using KsFileTest = FileSystemTest;

TEST_F(KsFileTest, SeekTellGetcAndUngetc) {
    mRoot.Write("assets/abc.txt", "abc");
    TFile::ScanForResources();
    TFile* file = ks_open("abc.txt", 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ks_getc(file), 'a');
    ks_ungetc(file);
    EXPECT_EQ(ks_getc(file), 'a');
    // The last argument differs from the stdio numbering: 2 is the end as usual, but 1 is the
    // start and 0 the current position. Below, after "a" has been read, a seek by 1 with 0
    // therefore skips "b".
    ks_seek(file, 0, 2);
    EXPECT_EQ(ks_tell(file), 3);
    EXPECT_EQ(ks_getc(file), -1);
    EXPECT_TRUE(ks_eof(file));
    ks_seek(file, 0, 1);
    EXPECT_EQ(ks_tell(file), 0);
    EXPECT_EQ(ks_getc(file), 'a');
    ks_seek(file, 1, 0);
    EXPECT_EQ(ks_getc(file), 'c');
    EXPECT_EQ(ks_getc(file), -1);
    // Running into the end gives -1 from ks_getc but does not count as an error.
    EXPECT_FALSE(ks_error(file));
    ks_close(file);
}

TEST_F(KsFileTest, ReadFailuresAreErrorsButTheEndIsNot) {
    mRoot.Write("short.txt", "x");
    // Reading a process's own memory file at address 0 fails with an I/O error.
    TFile* broken = ks_open("::/proc/self/mem", 0);
    ASSERT_NE(broken, nullptr);
    char buffer[4];
    EXPECT_EQ(ks_read(broken, buffer, 4), 0u);
    EXPECT_TRUE(ks_error(broken));
    ks_close(broken);
    TFile* file = ks_open("::short.txt", 0);
    // A short read, 1 byte of the 4 asked for, is the normal end of a file.
    EXPECT_EQ(ks_read(file, buffer, 4), 1u);
    EXPECT_FALSE(ks_error(file));
    ks_close(file);
}

TEST_F(KsFileTest, MissingFilesAndNullHandles) {
    EXPECT_EQ(ks_open("missing.txt", 0), nullptr);
    EXPECT_EQ(ks_open(nullptr, 0), nullptr);
    char byte;
    EXPECT_EQ(ks_read(nullptr, &byte, 1), 0u);
    EXPECT_EQ(ks_write(nullptr, "x", 1), 0u);
    EXPECT_EQ(ks_tell(nullptr), -1);
    EXPECT_EQ(ks_getc(nullptr), -1);
    EXPECT_TRUE(ks_eof(nullptr));
    EXPECT_TRUE(ks_error(nullptr));
    // The calls without a result only have to accept the null handle and return.
    ks_seek(nullptr, 0, 1);
    ks_ungetc(nullptr);
    ks_close(nullptr);
}

}  // namespace
