// Buttons: push, toggle and radio buttons with a layer per look, sounds, a click mask and a command.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "windows/layeredwindow.h"

class TLuaFunction;
class TLuaTable;
class TSound;
class TTexture;

void* TButtonDynamicCreate();

class TButton : public TLayeredWindow {
public:
    enum EType { kPush = 0, kToggle = 1, kRadio = 2 };
    // kMouseReleased is only a notification to StateUpdate; it is never stored.
    enum EMouseState { kMouseUp = 0, kMouseDown = 1, kMouseHover = 2, kMouseReleased = 3 };
    enum ELayer { kLayerUp = 0, kLayerDown = 1, kLayerHover = 2, kLayerHoverOn = 3 };

    // A button command; the button owns it.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void DoAction(TButton* button) = 0;
    };

    // A script command: the script gets the function with a message naming the button.
    class LuaAction : public Action {
    public:
        // Takes the function.
        explicit LuaAction(TLuaFunction* function) : mFunction(function) {}
        ~LuaAction() override;
        void DoAction(TButton* button) override;

    private:
        TLuaFunction* mFunction;
    };

    TButton();
    ~TButton() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TButton"; }
    bool IsKindOf(intptr_t classId) const override;
    bool OnNewParent() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;
    virtual void StateUpdate(EMouseState newState, EMouseState oldState);
    virtual void SetState(EMouseState state);

    // Runs the command and posts the press message; true when the command took the button away.
    virtual bool DoCommand();

    EType GetType() const { return EType(mState & kTypeBits); }
    void SetType(unsigned int type);
    EMouseState GetState() const { return EMouseState((mState & kMouseBits) >> 4); }
    bool IsOn() const { return (mButtonFlags & kOn) != 0; }
    void SetOn(bool on);
    bool IsDefault() const { return (mButtonFlags & kDefault) != 0; }
    void SetDefault(bool on) { SetButtonFlag(kDefault, on); }
    bool IsClose() const { return (mButtonFlags & kClose) != 0; }
    void SetClose(bool on) { SetButtonFlag(kClose, on); }
    bool SendsToParent() const { return (mState & kSendToParent) != 0; }
    void SetSendToParent(bool on);
    // The button starts a radio group: the group runs to the next button that starts one.
    void SetBeginGroup(bool on);

    // Takes the command; the previous one is deleted.
    void SetCommand(Action* command);
    // For states up, down (the click) and hover; empty when the sound cannot be loaded.
    void SetSound(EMouseState state, str name);
    void SetClickMask(std::shared_ptr<TTexture> texture);
    str GetLabel();
    void SetLabel(str label);
    // When the point (client coordinates) lies outside the clickable area the mouse is let go: true.
    bool ReleaseCapture(TPoint const& point);

private:
    enum EStateBits : uint8_t { kTypeBits = 0x0F, kMouseBits = 0x70, kSendToParent = 0x80 };
    enum EButtonFlags : uint8_t { kOn = 1, kClose = 2, kDefault = 4 };

    void SetButtonFlag(uint8_t flag, bool on);
    bool InsideClickArea(TPoint const& point) const;
    void PlaySound(EMouseState state) const;
    bool InTopModal() const;
    // Fills the layers with images named by the table, one a layer.
    void MakeLayerImages(TLuaTable* graphics, TWindowStyle& style, float scale);

    uint8_t mState = 0;
    uint8_t mButtonFlags = 0;
    Action* mCommand = nullptr;
    std::shared_ptr<TSound> mSounds[3];
    std::vector<TColor32> mClickMask;
    int mClickMaskWidth = 0;
    int mClickMaskHeight = 0;
};
