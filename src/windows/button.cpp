// Buttons: looks and sounds by mouse state, the clickable area, clicks, commands and radio groups.
#include "windows/button.h"

#include <cmath>

#include "graphics/texture.h"
#include "script/luawrapper.h"
#include "sound/sound.h"
#include "sound/soundinstance.h"
#include "windows/image.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/stylevalue.h"
#include "windows/text.h"
#include "windows/windowmanager.h"
#include "windows/windowmanagerscript.h"
#include "windows/windowstyle.h"

namespace {

// Mask pixels this dark or darker are outside the clickable area.
constexpr int kMaskDark = 19;

// Finds the radio group of a button among its siblings, then switches the others off.
class TRadioButtonSpider : public TWindowSpider {
public:
    explicit TRadioButtonSpider(TButton* self) : mSelf(self) {}

    // Runs twice over the same siblings. Pass 1 remembers the latest group start up to and
    // including the button itself; pass 2 switches off the other buttons from there to the next
    // group start. With siblings A (start), B, C (start) and D, turning on B finds A in pass 1,
    // and pass 2 stops at C.
    bool Process(TWindow* window) override
    {
        if (mPass == 1) {
            if (window->GetFlags() & TWindow::kWindowGroupStart)
                mGroupStart = window;
            return window != mSelf;
        }
        if (!mFound) {
            // The group start falls through to the switching below, as it may be a button of the
            // group. Its own flag must not be taken for the start of the next group.
            mFound = window == mGroupStart;
            if (!mFound)
                return true;
        } else if (window->GetFlags() & TWindow::kWindowGroupStart) {
            return false;
        }
        TButton* button = window->GetCast<TButton>();
        if (button && button != mSelf)
            button->SetOn(false);
        return true;
    }

    int mPass = 1;
    bool mFound = false;
    TWindow* mGroupStart = nullptr;
    TButton* mSelf;
};

}  // namespace

TButton::LuaAction::~LuaAction()
{
    // The action owns its Lua function.
    delete mFunction;
}

void TButton::LuaAction::DoAction(TButton* button)
{
    TMessage* message = new TMessage(TMessage::kLuaAction, str("LuaAction:") + button->GetName());
    TWindowManager::GetInstance()->OnScriptMessage(message, mFunction);
}

void* TButtonDynamicCreate()
{
    // A void pointer carries no type, so the conversion to the base class has to happen before it
    // is returned.
    return static_cast<TWindow*>(new TButton);
}

// Four layers: up, down, hover, and hover while on.
TButton::TButton() : TLayeredWindow(4)
{
}

TButton::~TButton()
{
    // A button that is not up is still listening to the mouse, and the manager must not keep a
    // pointer to it after this.
    if (GetState() != kMouseUp) {
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RemoveMouseListener(this);
    }
    SetState(kMouseUp);
    delete mCommand;
}

intptr_t TButton::ClassId()
{
    static intptr_t const id = RegisterFactory(&TButtonDynamicCreate);
    return id;
}

bool TButton::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TLayeredWindow::IsKindOf(classId);
}

bool TButton::OnNewParent()
{
    SetState(kMouseUp);
    return true;
}

void TButton::SetType(unsigned int type)
{
    // Type, mouse state and the send-to-parent flag share one byte, so each setter replaces only
    // its own bits.
    mState = uint8_t((mState & ~kTypeBits) | (type & kTypeBits));
}

void TButton::SetSendToParent(bool on)
{
    mState = on ? uint8_t(mState | kSendToParent) : uint8_t(mState & ~kSendToParent);
}

void TButton::SetBeginGroup(bool on)
{
    mFlags = on ? mFlags | kWindowGroupStart : mFlags & ~uint32_t(kWindowGroupStart);
}

void TButton::SetButtonFlag(uint8_t flag, bool on)
{
    mButtonFlags = on ? uint8_t(mButtonFlags | flag) : uint8_t(mButtonFlags & ~flag);
}

void TButton::SetState(EMouseState state)
{
    EMouseState old = GetState();
    mState = uint8_t((mState & ~kMouseBits) | ((unsigned(state) << 4) & kMouseBits));
    // Also runs when the state stays the same: no sound is played then, but the layer is chosen
    // again, which SetOn needs after changing the on flag.
    StateUpdate(state, old);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState)
{
    // Entering up or hover plays that state's sound if the button is shown. The down sound is left
    // out because OnMouseUp plays it when the click completes.
    if (newState != oldState && newState != kMouseDown && oldState != kMouseReleased && (mFlags & kWindowShown))
        PlaySound(newState);
    // Released is a passing state without an entry in the tables below.
    if (newState == kMouseReleased)
        return;
    // Indexed by the new state: up, down, hover.
    static int const kOffLayers[] = {kLayerUp, kLayerDown, kLayerHover};
    // While on, the button looks pressed at rest and raised while held down.
    static int const kOnLayers[] = {kLayerDown, kLayerUp, kLayerHoverOn};
    switch (GetType()) {
    case kPush:
        SetCurrentLayer(kOffLayers[newState]);
        break;
    case kToggle:
    case kRadio:
        SetCurrentLayer(IsOn() ? kOnLayers[newState] : kOffLayers[newState]);
        break;
    }
}

void TButton::PlaySound(EMouseState state) const
{
    // The unsigned comparison also turns away negative states.
    if (unsigned(state) < 3 && mSounds[state])
        mSounds[state]->Play(false);
}

void TButton::SetOn(bool on)
{
    // Only turning a radio button on touches its siblings, so the spider's SetOn(false) calls do
    // not start further searches. Without a group start at or before the button, no sibling is
    // switched off.
    if (GetType() == kRadio && on && mParent) {
        TRadioButtonSpider spider(this);
        mParent->ForEachChild(&spider, true);
        if (spider.mGroupStart) {
            spider.mPass = 2;
            mParent->ForEachChild(&spider, true);
        }
    }
    SetButtonFlag(kOn, on);
    SetState(GetState());
}

void TButton::SetCommand(Action* command)
{
    // Setting the same command again must not delete it, since the button would keep a dangling
    // pointer.
    if (command == mCommand)
        return;
    delete mCommand;
    mCommand = command;
}

void TButton::SetSound(EMouseState state, str name)
{
    if (unsigned(state) < 3)
        mSounds[state] = TSound::Get(name, true, 0);
}

void TButton::SetClickMask(std::shared_ptr<TTexture> texture)
{
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    // A texture that is missing or cannot be locked leaves the earlier mask in place.
    if (!texture || !texture->Lock(&pixels, &pitch))
        return;
    mClickMaskWidth = std::max(texture->GetWidth(), 0);
    mClickMaskHeight = std::max(texture->GetHeight(), 0);
    mClickMask.assign(size_t(mClickMaskWidth) * size_t(mClickMaskHeight), TColor32());
    for (int y = 0; y < mClickMaskHeight; ++y) {
        // The pitch counts pixels here, as it steps a pixel pointer. Rows are packed without
        // padding, so InsideClickArea can index by the mask's width alone.
        TColor32 const* row = pixels + size_t(y) * pitch;
        std::copy(row, row + mClickMaskWidth, mClickMask.begin() + ptrdiff_t(y) * mClickMaskWidth);
    }
    texture->Unlock();
}

str TButton::GetLabel()
{
    for (TWindow* child : mChildren) {
        // The first window found under this name settles the answer: if it is not a text, the
        // label is empty and no further child is searched.
        if (TWindow* found = child->GetChildWindow("label", -1)) {
            TText* text = found->GetCast<TText>();
            return text ? text->GetText() : str();
        }
    }
    return str();
}

void TButton::SetLabel(str label)
{
    for (TWindow* child : mChildren) {
        if (TWindow* found = child->GetChildWindow("label", -1)) {
            if (TText* text = found->GetCast<TText>())
                text->SetText(label);
            return;
        }
    }
}

bool TButton::InsideClickArea(TPoint const& point) const
{
    int width = int(GetWindowWidth());
    int height = int(GetWindowHeight());
    // The right and bottom edges lie outside. This also turns away a window of zero size before
    // the divisions below.
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height)
        return false;
    // Without a mask the whole rectangle is clickable.
    if (mClickMask.empty() || mClickMaskWidth < 1 || mClickMaskHeight < 1)
        return true;
    // The mask is stretched over the window: on a button 100 wide with a mask 50 wide, x 30 reads
    // column 15.
    int mx = int(float(point.x) * float(mClickMaskWidth) / float(width));
    int my = int(float(point.y) * float(mClickMaskHeight) / float(height));
    if (mx < 0 || my < 0 || mx >= mClickMaskWidth || my >= mClickMaskHeight)
        return false;
    TColor32 pixel = mClickMask[size_t(my) * size_t(mClickMaskWidth) + size_t(mx)];
    // One channel above the limit is enough: (0, 0, 20) is clickable, (19, 19, 19) is not.
    return pixel.Red() > kMaskDark || pixel.Green() > kMaskDark || pixel.Blue() > kMaskDark;
}

// Returns true when the point is off the clickable area, after putting the button back to up and
// ending its mouse listening.
bool TButton::ReleaseCapture(TPoint const& point)
{
    if (InsideClickArea(point))
        return false;
    OnMouseLeave();
    return true;
}

bool TButton::OnMouseDown(TPoint const& point)
{
    // Listening starts only when leaving the up state, so a press on a hovered button does not
    // register it twice. The test has to come before SetState.
    if (GetState() == kMouseUp)
        TWindowManager::GetInstance()->AddMouseListener(this);
    SetState(kMouseDown);
    // A press on a masked-out part puts the button straight back to up, yet the press still counts
    // as handled.
    ReleaseCapture(point);
    return true;
}

bool TButton::OnMouseMove(TPoint const& point)
{
    if (ReleaseCapture(point))
        return false;
    // A button already hovered or held keeps its state, so moving the mouse during a press does
    // not turn down into hover.
    if (GetState() != kMouseUp)
        return true;
    SetState(kMouseHover);
    TWindowManager::GetInstance()->AddMouseListener(this);
    return true;
}

bool TButton::OnMouseLeave()
{
    // Tested before SetState below, which would hide whether the button was listening.
    if (GetState() != kMouseUp)
        TWindowManager::GetInstance()->RemoveMouseListener(this);
    SetState(kMouseUp);
    return true;
}

bool TButton::InTopModal() const
{
    TModalWindow* modal = FindParentModal();
    // False for a button that stands in no modal window.
    return modal && modal == TWindowManager::GetInstance()->GetTopModalWindow();
}

bool TButton::OnMouseUp(TPoint const& point)
{
    // Without an earlier press or hover there is nothing to finish. A release off the area cancels
    // the click: ReleaseCapture has already reset the button and no command runs.
    if (GetState() == kMouseUp || ReleaseCapture(point))
        return true;
    bool inTop = true;
    if (GetState() == kMouseDown) {
        StateUpdate(kMouseReleased, kMouseDown);
        if (IsEnabled())
            PlaySound(kMouseDown);
        // True means the command took the button off the screen, so its on flag is left alone.
        // DoCommand runs before that flag changes, so a command asking IsOn during the call gets
        // the value from before the click.
        if (DoCommand()) {
            OnMouseLeave();
            return true;
        }
        inTop = InTopModal();
        // A click can turn a radio button on but not off. A toggle only flips its flag here, as
        // the state change below picks the matching layer.
        if (GetType() == kRadio)
            SetOn(true);
        else if (GetType() == kToggle)
            SetButtonFlag(kOn, !IsOn());
    }
    // The command may have disabled the button or put another modal window on top; hover would
    // then be wrong, so the button goes up and stops listening.
    if (IsEnabled() && inTop)
        SetState(kMouseHover);
    else
        OnMouseLeave();
    return true;
}

bool TButton::DoCommand()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // Asks the enclosing modal window to close and leaves the button's name for the script as the
    // return value.
    if (IsClose()) {
        if (TModalWindow* modal = FindParentModal())
            manager->PostWindowMessage(new TMessage(TMessage::kCloseWindow, modal->GetWindowIdText()));
        if (TScript* script = manager->GetScript())
            script->SetGlobalString("gReturnValue", mName);
    }
    TWindow* target = mParent;
    // The message goes to the parent of the top modal window instead of the button's own parent;
    // with no modal window the target is null.
    if (SendsToParent()) {
        TModalWindow* top = manager->GetTopModalWindow();
        target = top ? top->GetParent() : nullptr;
    }
    // Built before the command runs, so the target is the one that held at the time of the click.
    // Each path below either posts the message or deletes it.
    TMessage* press = new TMessage(TMessage::kButtonPress, mName, target);
    if (!mCommand) {
        manager->PostWindowMessage(press);
        return false;
    }
    mCommand->DoAction(this);
    TWindow* screen = manager->GetScreen();
    // The command may have taken the button's window off the screen; walking up the parents tells
    // whether it is still attached.
    for (TWindow* window = mParent; window; window = window->GetParent()) {
        if (window == screen) {
            manager->PostWindowMessage(press);
            return false;
        }
    }
    // Off the screen, the button's own parent is no longer a useful target and the message is
    // dropped; a target outside the closed window still gets it.
    if (SendsToParent())
        manager->PostWindowMessage(press);
    else
        delete press;
    return true;
}

void TButton::Init(TWindowStyle& style)
{
    TLayeredWindow::Init(style);
    str sound = style.GetString("sound", "");
    str rollover = style.GetString("rolloversound", "");
    str mask = style.GetString("mask", "");
    // Set first, because SetOn treats radio buttons differently and MakeLayerImages chooses the
    // number of pictures by type.
    SetType(unsigned(StyleInt(style, "type", 0)));
    InvalidateWindowScreen();
    float scale = float(style.GetNumber("scale", 1));
    bool sendToParent = style.GetBool("sendToParent", false);
    bool beginGroup = style.GetBool("beginGroup", false);
    bool close = style.GetBool("close", false);
    bool isDefault = style.GetBool("default", false);
    if (style.GetBool("on", false))
        SetOn(true);
    if (beginGroup)
        SetBeginGroup(true);
    SetSendToParent(sendToParent);
    SetClose(close);
    SetDefault(isDefault);
    if (sound.length() > 0)
        SetSound(kMouseDown, sound);
    if (rollover.length() > 0)
        SetSound(kMouseHover, rollover);
    if (mask.length() > 0)
        SetClickMask(TTexture::Get(mask, 0));
    if (TLuaTable* graphics = StyleTable(style, "graphics")) {
        MakeLayerImages(graphics, style, scale);
        // The table wrapper belongs to this method once StyleTable has returned it.
        delete graphics;
        FitToChildren();
    }
    // The function passes to the action and the action to the button, which deletes it when
    // replaced or destroyed.
    if (TLuaFunction* command = style.GetFunction("command"))
        SetCommand(new LuaAction(command));
    // Children added after this are not tied to the layer the picture loop ended on;
    // PostChildrenInit then shows the up layer.
    SetCurrentLayer(kAllLayers);
}

void TButton::MakeLayerImages(TLuaTable* graphics, TWindowStyle& style, float scale)
{
    unsigned int flags = (style.GetBool("hflip", false) ? TImage::kHFlip : 0u)
                         | (style.GetBool("vflip", false) ? TImage::kVFlip : 0u);
    bool rotate = style.GetBool("rotate", false);
    // A push button has no on state and so no fourth picture.
    int layers = GetType() == kPush ? 3 : 4;
    TImage* image = nullptr;
    for (int layer = 0; layer < layers; ++layer) {
        // Lua lists count from 1, so layer 0 takes the first name.
        str name = graphics->GetString(layer + 1, "");
        if (name.length() > 0) {
            image = new TImage(true);
            image->SetTexture(TTexture::Get(name, 0), scale);
            image->SetName(str::getFormatted("image%d", layer));
            image->SetDrawFlags(flags);
            image->SetRotate(rotate);
        }
        SetCurrentLayer(layer);
        // An empty name files the previous layer's image under this layer too.
        if (image)
            AdoptChild(image, true);
    }
}

void TButton::PostChildrenInit(TWindowStyle& style)
{
    TLayeredWindow::PostChildrenInit(style);
    // Selects the up layer now that the children are in place, ending the all-layers setting from
    // Init.
    SetState(kMouseUp);
}
