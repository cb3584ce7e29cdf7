// A platform timer under the test's control for as long as the object lives.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class FakeTime {
public:
    explicit FakeTime(uint32_t start = 0) : mNow(start) {
        TPlatform::SetTimeSource([this] { return mNow; });
    }
    ~FakeTime() { TPlatform::SetTimeSource(nullptr); }
    FakeTime(FakeTime const&) = delete;
    FakeTime& operator=(FakeTime const&) = delete;

    void Set(uint32_t now) { mNow = now; }
    void Advance(uint32_t ms) { mNow += ms; }
    uint32_t Now() const { return mNow; }

private:
    uint32_t mNow;
};
