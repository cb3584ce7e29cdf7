// The shell's shared pieces: the full-screen toggle, the button sound, texts and mouse-over trails.
#include "game/shelldialogs.h"

#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "game/gamestate.h"
#include "game/options.h"
#include "game/spin.h"

// Gives the shell's screens their common click sound, mouse-over trails and clean-up, and lets the
// current player switch full screen. StartShellTrail leaves the new trail in the caller's pointer,
// which is how the next call knows that one is still running.
void ToggleFS()
{
    PlayFullScreenClick(!fullScreen[CurrentPlayerID]);
}

void PlayButtonSound()
{
    PlayGameSound("sounds/buttonpress.ogg");
}

void StartShellTrail(CTVWindow* dialog, CTVFireworks*& trail, char const* path, float size,
                     std::shared_ptr<CTVTexture> const& texture, unsigned maxParticles)
{
    // A mouse-over can come again while the trail runs, so a live trail blocks a second one.
    if (!IsChild(dialog) || IsChild(trail))
        return;
    trail = new CTVFireworks;
    AdoptChild(trail, true, dialog);
    auto* shape = new CTVShape;
    shape->LoadFromFile(path);
    CTVEmitter* emitter = trail->GeneratePathFollower(TVec2(0, 0), size, texture, shape, TColor(1, 0.5f, 0, 1));
    if (emitter && maxParticles != 0)
        emitter->SetMaxParticles(maxParticles);
}

void ForgetShellWindows()
{
    ForgetQuitDialog();
    ForgetRulesScreen();
    ForgetShortcutsScreen();
}
