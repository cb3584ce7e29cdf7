// The engine drawing fixture: the GL frame with the engine's screen sizes set and 2D drawing begun.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "files/file.h"
#include "support/glframetest.h"

class GLScreenTest : public GLFrameTest {
protected:
    void SetUp() override
    {
        GLFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        SetScreenActualSize(kWidth, kHeight);
        SetScreenDesignSize(kWidth, kHeight);
        SetDrawingOffset(0, 0);
        renderer->Begin2d();
    }

    // The batch is emptied and the cached state reset, so every test starts from the frame's end state.
    void TearDown() override
    {
        Flush();
        ChangeTexture(nullptr);
        ChangeBlendMode(TRenderer::kBlendNormal);
        ChangeFiltering(TRenderer::kFilterLinear);
        GLFrameTest::TearDown();
    }

    // Registers bytes as a memory file; the bytes made for a name are kept for the whole program.
    static void AddFile(std::string const& name, std::vector<uint8_t> (*make)())
    {
        static std::map<std::string, std::vector<uint8_t>> files;
        auto kept = files.find(name);
        if (kept == files.end())
            kept = files.emplace(name, make()).first;
        TFile::AddMemoryFile(name.c_str(), kept->second.data(), unsigned(kept->second.size()));
    }
};
