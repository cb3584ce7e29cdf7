// The whole program path: start-up from a temporary assets folder, a test Main, shutdown.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/task.h"
#include "files/file.h"
#include "files/stringtable.h"
#include "gui/gamestate.h"
#include "linux/platformdata.h"
#include "platform/platform.h"
#include "support/environment.h"
#include "support/tempfolder.h"
#include "windows/windowmanager.h"

namespace {

// What a test Main and the shutdown observed. It is filled during the run and checked afterwards,
// when the platform no longer exists to be asked.
struct Seen {
    int calls = 0;
    std::string commandLine;
    std::string cheatCode;
    std::string setting;
    std::string gameName;
    std::string version;
    std::string dataVersion;
    bool firstPeek = false;
    std::vector<std::string> strings;
    bool closeRequest = false;
    // What the shutdown had done when the idle tasks were destroyed.
    bool tasksDestroyed = false;
    bool windowManagerGone = false;
    bool soundManagerLeft = false;
    bool stringTableLeft = false;
};

// Global because a Main receives only the platform and the command line, and the probe is
// destroyed out of the test's reach.
Seen sSeen;

// A task used for its destructor. The platform adopts it, so it is destroyed in the middle of the
// shutdown and can record which parts still exist at that moment.
class ShutdownProbe : public TTask {
public:
    ~ShutdownProbe() override
    {
        TPlatform* platform = TPlatform::GetInstance();
        sSeen.tasksDestroyed = platform != nullptr;
        // Without a platform nothing can be asked; tasksDestroyed stays false and the test fails
        // on it.
        if (!platform)
            return;
        sSeen.windowManagerGone = TWindowManager::GetInstance() == nullptr;
        sSeen.soundManagerLeft = platform->GetSoundManager() != nullptr;
        sSeen.stringTableLeft = platform->GetStringTable() != nullptr;
    }
    bool DoTask() override { return true; }
};

std::string Text(str const& value)
{
    return value.c_str();
}

void ReadingMain(TPlatform* platform, char const* commandLine)
{
    ++sSeen.calls;
    sSeen.commandLine = commandLine;
    sSeen.cheatCode = Text(TPlatform::GetConfig("cheatcode", "<none>"));
    sSeen.setting = Text(TPlatform::GetConfig("colour", "<none>"));
    sSeen.gameName = Text(TPlatform::GetConfig(TPlatform::kGameName, "<none>"));
    sSeen.version = Text(TPlatform::GetConfig(TPlatform::kGameVersion, "<none>"));
    sSeen.dataVersion = Text(platform->GetData()->GetVersion());
    sSeen.firstPeek = TFile::mFirstPeek;
    TStringTable* table = platform->GetStringTable();
    // The order matches the expected lists in the tests. A label that no loaded table holds comes
    // back as "#####".
    for (char const* label : {"HELLO", "FRENCH", "EXTRA", "GERMAN", "MINE"})
        sSeen.strings.push_back(Text(table->GetString(label)));
    platform->AdoptTask(new ShutdownProbe());
    // The result is dropped. The test makes the same call after the shutdown and expects null
    // then.
    TGameState::GetInstance();
}

void ClosingMain(TPlatform* platform, char const*)
{
    raise(SIGTERM);
    TEvent event;
    // The bound turns a lost signal into a failed check instead of an endless loop.
    for (int turn = 0; turn < 100 && !sSeen.closeRequest; ++turn) {
        platform->GetEvent(&event);
        sSeen.closeRequest = event.mType == TEvent::kCloseRequest;
    }
}

void ThrowingMain(TPlatform*, char const*)
{
    throw std::runtime_error("escaped");
}

// A minimal spreadsheet in XML: the first cell of a row is the label, the second its text. Both go
// in unescaped, so they must not contain "<" or "&".
std::string Table(std::vector<std::pair<char const*, char const*>> rows)
{
    std::string text = "<?xml version=\"1.0\"?><Workbook><Table>";
    for (auto const& row : rows)
        text += std::string("<Row><Cell><Data ss:Type=\"String\">") + row.first + "</Data></Cell><Cell><Data>"
                + row.second + "</Data></Cell></Row>";
    return text + "</Table></Workbook>";
}

// The permission bits alone, or 0 if the path cannot be read, so a missing folder never equals
// 0700.
unsigned Mode(std::string const& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class KestrelExecTest : public testing::Test {
protected:
    KestrelExecTest()
        : mHome("HOME", mFolder.Path().c_str()),
          mDataHome("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str()),
          mWorkingDirectory(mFolder.Path())
    {
        // Both are statics that keep their values from one test to the next.
        sSeen = Seen();
        TFile::mFirstPeek = false;
    }

    ~KestrelExecTest() override { TFile::mFirstPeek = false; }

    // Runs the whole program in this process with a program name in front of the arguments, and
    // keeps what it wrote to standard error in mLog.
    int Run(std::vector<char const*> arguments, TMainCallBack main)
    {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("canopy-cash"));
        for (char const* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        testing::internal::CaptureStderr();
        int status = KestrelExec(int(argv.size()), argv.data(), main, false);
        mLog = testing::internal::GetCapturedStderr();
        return status;
    }

    // Declared first because the members below are built from its path. They are destroyed in
    // reverse, so the environment and working directory are restored before the folder goes.
    TempFolder mFolder;
    ScopedEnvironment mHome;
    ScopedEnvironment mDataHome;
    ScopedWorkingDirectory mWorkingDirectory;
    std::string mLog;
};

}  // namespace

TEST_F(KestrelExecTest, StartsReadsRunsMainOnceAndShutsDown)
{
    // Of the three files in this folder only string_fr.xml is read: String_de.xml differs in case
    // and mystring.xml does not begin with "string", so GERMAN and MINE stay "#####". The other
    // two tables come from the Kestrel folder and from the assets.
    mFolder.Write("data/Canopy Cash/string_fr.xml", Table({{"FRENCH", "bonjour"}}));
    mFolder.Write("data/Canopy Cash/String_de.xml", Table({{"GERMAN", "hallo"}}));
    mFolder.Write("data/Canopy Cash/mystring.xml", Table({{"MINE", "mine"}}));
    mFolder.Write("data/Kestrel/Canopy Cash/strings_extra.xml", Table({{"EXTRA", "more"}}));
    mFolder.Write("assets/strings.xml", Table({{"HELLO", "hello"}}));
    mFolder.Write("assets/settings.xml",
                  "<settings><colour>green</colour><firstpeek>1</firstpeek><encryptionkey>k</encryptionkey>"
                  "</settings>");
    // The cheat code has to come from the last argument, not from the one that merely contains the
    // option's text.
    EXPECT_EQ(Run({"alpha", "x--cheat=ABC", "--cheat=XYZ"}, ReadingMain), 0);

    EXPECT_EQ(sSeen.calls, 1);
    // Each argument is followed by a space, the last one too; with no arguments the line is empty.
    EXPECT_EQ(sSeen.commandLine, "alpha x--cheat=ABC --cheat=XYZ ");
    EXPECT_EQ(sSeen.cheatCode, "XYZ");
    EXPECT_EQ(sSeen.setting, "green");
    EXPECT_TRUE(sSeen.firstPeek);
    EXPECT_EQ(sSeen.gameName, "canopy cash");
    EXPECT_FALSE(sSeen.dataVersion.empty());
    EXPECT_EQ(sSeen.version, sSeen.dataVersion);
    EXPECT_EQ(sSeen.strings, (std::vector<std::string>{"hello", "bonjour", "more", "#####", "#####"}));
    EXPECT_NE(mLog.find("canopy cash, version " + sSeen.dataVersion + ".\n"), std::string::npos) << mLog;

    // The order of the shutdown: the window manager goes first, then the tasks, while the
    // platform, the sound manager and the string table still exist.
    EXPECT_TRUE(sSeen.tasksDestroyed);
    EXPECT_TRUE(sSeen.windowManagerGone);
    EXPECT_TRUE(sSeen.soundManagerLeft);
    EXPECT_TRUE(sSeen.stringTableLeft);
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    // The configuration is reached through static calls, and it too must be emptied by the
    // shutdown.
    EXPECT_EQ(Text(TPlatform::GetConfig(TPlatform::kGameName, "<none>")), "<none>");
}

TEST_F(KestrelExecTest, WithoutArgumentsOrSettings)
{
    EXPECT_EQ(Run({}, ReadingMain), 0);
    EXPECT_EQ(sSeen.commandLine, "");
    EXPECT_EQ(sSeen.cheatCode, "<none>");
    EXPECT_EQ(sSeen.setting, "<none>");
    EXPECT_FALSE(sSeen.firstPeek);
    EXPECT_EQ(sSeen.strings, (std::vector<std::string>(5, "#####")));
    EXPECT_EQ(Mode(mFolder.Path() + "/data"), 0700u);
    EXPECT_EQ(Mode(mFolder.Path() + "/data/Canopy Cash"), 0700u);
    // The mask picks the write bits of group and others, which must both be clear.
    EXPECT_EQ(Mode(mFolder.Path() + "/data/Kestrel/Canopy Cash") & 0022, 0u);
}

TEST_F(KestrelExecTest, CheatOptionCutShortSetsAnEmptyCode)
{
    EXPECT_EQ(Run({"--cheat"}, ReadingMain), 0);
    EXPECT_EQ(sSeen.cheatCode, "");
}

TEST_F(KestrelExecTest, TerminationDuringMainIsACloseRequest)
{
    EXPECT_EQ(Run({}, ClosingMain), 0);
    EXPECT_TRUE(sSeen.closeRequest);
}

// The whole program, in a process of its own, ends with status 1.
TEST_F(KestrelExecTest, AProgramWhoseMainThrowsExitsWithStatusOne)
{
    char const* program = CANOPY_THROWING_MAIN;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const std::string errors = mFolder.Path() + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 2 in the child alone, so the test's own error stream is
    // untouched.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    // Needed only for the spawn, and released before the assertion, which leaves the test on
    // failure.
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a normal exit from death by a signal, which is how an uncaught exception would end the
    // process through abort.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(mFolder.Read("stderr.txt").find("Unhandled exception\n"), std::string::npos);
}

TEST_F(KestrelExecTest, AnEscapingExceptionEndsWithStatusOne)
{
    EXPECT_EQ(Run({}, ThrowingMain), 1);
    EXPECT_NE(mLog.find("Unhandled exception\n"), std::string::npos);
    // No shutdown ran; the test does it so the next one starts clean.
    ASSERT_NE(TPlatform::GetInstance(), nullptr);
    delete TPlatform::GetInstance();
}
