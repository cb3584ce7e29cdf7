// How much of the screen behind a dialog shows through its full-screen fill: 1 all of it, 0 none.
#pragma once

struct CTVBackgroundLevel {
    float level = 1;
    float target = 1;
    float step = 0;

    void Fade(float from, float to, float by);
    // One resting tick: the level moves towards the target by the step, never past it.
    void Step();
};
