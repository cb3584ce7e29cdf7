// One platform event: the portable record every consumer of input reads.
#pragma once

#include <cstdint>

// Carries one input event as plain integers, with mType telling the reader how to take the rest. A
// default-built event is idle with all other fields zero.
struct TEvent {
    enum EType : int32_t {
        kIdle = 1,
        kCloseRequest = 3,
        kQuit = 4,
        kMouseDown = 5,
        kMouseExtended = 6,
        kMouseUp = 7,
        kMouseMove = 8,
        kMouseLeave = 9,
        kKeyDown = 11,
        kKeyUp = 12,
        kChar = 13,
        kActivate = 17,
        kFullscreenToggle = 18,
    };

    // Codes of kMouseExtended events.
    enum ExtendedMouseEvents : int32_t {
        kSecondButtonUp = 0,
        kSecondButtonDown = 1,
        kThirdButtonUp = 2,
        kThirdButtonDown = 3,
        kWheelXPositive = 4,
        kWheelXNegative = 5,
        kWheelYPositive = 6,
        kWheelYNegative = 7,
    };

    // Modifier masks.
    static constexpr int32_t kShift = 1;
    // Each modifier has its own bit, so masks combine: shift with option gives 5.
    static constexpr int32_t kControl = 2;
    static constexpr int32_t kOption = 4;

    // Key codes.
    static constexpr int32_t kEnter = 13;
    static constexpr int32_t kDelete = 127;
    // Zero is also the default mCode and kSecondButtonUp, so check mType before comparing codes.
    static constexpr int32_t kPaste = 0;
    static constexpr int32_t kLeft = 28;
    static constexpr int32_t kRight = 29;
    static constexpr int32_t kUp = 30;
    static constexpr int32_t kDown = 31;

    int32_t mType = kIdle;
    int32_t mCode = 0;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mModifiers = 0;
};
