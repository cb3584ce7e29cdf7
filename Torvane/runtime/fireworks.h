// Fireworks windows: own particle emitters, step each once a tick, draw them grouped by texture,
// and build ready-made stars, fires, path followers, explosions and whole fireworks.
#pragma once

#include <memory>
#include <vector>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/emitter.h"
#include "core/color.h"
#include "core/vec.h"

class CTVShape;
class CTVTexture;

class CTVFireworks : public CTVWindow {
public:
    CTVFireworks();
    ~CTVFireworks() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVFireworks"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;

    // The window owns e from now on; -1 for null.
    int AddEmitter(CTVEmitter* e);
    // Deletes the emitter; nothing for one not in the list.
    void RemoveEmitter(unsigned index);
    void RemoveEmitter(CTVEmitter* e);
    unsigned GetEmitterCount() const { return unsigned(mEmitters.size()); }
    CTVEmitter* GetEmitter(unsigned i) const { return i < mEmitters.size() ? mEmitters[i] : nullptr; }
    // Emitter indices in drawing order.
    std::vector<unsigned> const& GetDrawOrder() const { return mDrawOrder; }

    CTVEmitter* GenerateStar(float x, float y, float size, std::shared_ptr<CTVTexture> t);
    CTVEmitter* GenerateExplosion(TVec2 const& position, float size, std::shared_ptr<CTVTexture> t);
    CTVEmitter* GenerateFire(TVec2 const& position, TVec2 const& a, TVec2 const& b, float size,
                             std::shared_ptr<CTVTexture> t);
    CTVEmitter* GenerateFire(TVec2 const& offset, TVec2 const& a, TVec2 const& b, float size,
                             std::shared_ptr<CTVTexture> t, TVec2 from, TVec2 to, unsigned steps);
    // The emitter owns shape.
    CTVEmitter* GeneratePathFollower(TVec2 const& offset, float size, std::shared_ptr<CTVTexture> t,
                                     CTVShape* shape, TColor const& colour);
    // Returns the rocket; its death releases the flash and the burst and plays the sound.
    CTVEmitter* GenerateFireworks(TVec2 const& position, std::shared_ptr<CTVTexture> rocket,
                                  std::shared_ptr<CTVTexture> trail, std::shared_ptr<CTVTexture> flash,
                                  std::shared_ptr<CTVTexture> burst, unsigned sound);

private:
    std::vector<CTVEmitter*> mEmitters;
    bool mListChanged = false;
    CTVBatch mBatch;
    std::vector<unsigned> mDrawOrder;
    bool mDestroyWhenEmpty = true;
};

void* CTVFireworksDynamicCreate();
