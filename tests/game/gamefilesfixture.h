// A game with its user folder in a temporary folder, its state at the start values, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/config.h"
#include "files/file.h"
#include "game/gamestate.h"
#include "support/environment.h"
#include "support/tempfolder.h"

class GameFilesTest : public ::testing::Test {
protected:
    GameFilesTest()
        : mWorkingDirectory(mRoot.Path()),
          mHome("HOME", mRoot.Path().c_str()),
          mDataHome("XDG_DATA_HOME", (mRoot.Path() + "/data").c_str())
    {
        Reset();
        // The platform makes the user folder at start-up.
        std::string const user = mRoot.Path() + "/data/Canopy Cash";
        std::filesystem::create_directories(user);
        TFile::mUserDir = user.c_str();
    }
    ~GameFilesTest() override { Reset(); }

    static void Reset()
    {
        TFile::ShutDownFileSystem();
        TFile::mUserDir = str();
        TConfig::Clear();
        ResetGameState();
    }

    std::string UserFile(char const* name) const { return mRoot.Read(std::string("data/Canopy Cash/") + name); }
    void WriteUserFile(char const* name, std::string const& bytes) const
    {
        mRoot.Write(std::string("data/Canopy Cash/") + name, bytes);
    }

    TempFolder mRoot;
    ScopedWorkingDirectory mWorkingDirectory;
    ScopedEnvironment mHome;
    ScopedEnvironment mDataHome;
};
