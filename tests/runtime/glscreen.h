// The renderer on an 800 x 600 frame under Xvfb, with frame pixel read-back, for engine drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/renderer.h"

class GLScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // The frame pixel at window coordinates, as 0xAARRGGBB.
    static uint32_t Pixel(int x, int y);
    // Registers bytes as a memory file; the bytes made for a name are kept for the whole program.
    static void AddFile(std::string const& name, std::vector<uint8_t> (*make)());

    TRenderer* renderer = nullptr;
};
