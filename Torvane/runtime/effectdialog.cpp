// Effect dialogs: modal dialogs that come and go through a picture transition. In the first frame
// of a transition they capture the screen behind them and the screen with them, hide their
// children, and then animate pieces of the two pictures until the transition is over.
#include "effectdialog.h"

#include <algorithm>
#include <climits>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "graphics/renderer.h"
#include "windows/windowmanager.h"

namespace {

constexpr int32_t kTick = 16;

std::unique_ptr<CTVAnimation> BufferPicture()
{
    std::unique_ptr<CTVAnimation> picture(new CTVAnimation);
    picture->SetImage(CTVTexture::CreateBuffer());
    return picture;
}

} // namespace

void* CTVEffectDialogDynamicCreate() { return static_cast<TWindow*>(new CTVEffectDialog); }

intptr_t CTVEffectDialog::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVEffectDialogDynamicCreate);
    return id;
}

bool CTVEffectDialog::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVEffectDialog::CTVEffectDialog() : mDialogPicture(BufferPicture()), mBackgroundPicture(BufferPicture())
{
    SetAutoDelete(true);
    SetModal(true);
}

CTVEffectDialog::~CTVEffectDialog() = default;

void CTVEffectDialog::SetAutoExpireInterval(unsigned ms)
{
    mAutoExpireInterval = ms;
    if (mState == kResting)
        mCountdown = int32_t(std::min<unsigned>(ms, INT32_MAX));
}

void CTVEffectDialog::StartTransition(EState s)
{
    mState = s;
    mCapturePending = true;
}

void CTVEffectDialog::ForEachEngineChild(void (*function)(TWindow*, void*))
{
    CTVWindowSpider spider;
    spider.function = function;
    ForEachChild(&spider);
}

// Ends the frame drawn so far into the picture's texture and begins the next.
void CTVEffectDialog::Capture(CTVAnimation& picture)
{
    std::shared_ptr<CTVTexture> image = picture.GetImage();
    TRenderer::GetInstance()->SetCaptureTexture(image ? image->texture : nullptr);
    ForceRedraw();
}

void CTVEffectDialog::CoverScreen(CTVAnimation& picture)
{
    SetDrawingOffset(0, 0);
    DrawSprite(picture.GetImage(), TRect(0, 0, int32_t(GetScreenWidth()), int32_t(GetScreenHeight())),
               TColor(1, 1, 1, 1), 0, false, false);
}

void CTVEffectDialog::Draw()
{
    if (mCapturePending) {
        Capture(*mBackgroundPicture);
        CoverScreen(*mBackgroundPicture);
        ChangeBlendMode(TRenderer::kBlendNormal);
        SetDrawPosition();
        OnDrawInit();
        return;
    }
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    OnDraw();
}

void CTVEffectDialog::PostDraw()
{
    if (!mCapturePending) {
        SetDrawPosition();
        OnPostDraw();
        return;
    }
    OnPostDraw();
    Capture(*mDialogPicture);
    // An entering dialog is not seen before its transition shows it.
    CoverScreen(mState == kEntering ? *mBackgroundPicture : *mDialogPicture);
    SetDrawPosition();
    OnPostDrawInit();
    ForEachEngineChild(CTVWindow::DisableChildren);
    mCapturePending = false;
}

bool CTVEffectDialog::OnTaskAnimate()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    // The transition runs on the pictures, which the capture frame has yet to take.
    if (mCapturePending)
        return true;
    if (mState != kResting) {
        bool const running = UpdateEffect();
        if (!IsEnabled())
            return false;
        if (!running) {
            if (mState == kLeaving) {
                mState = kResting;
                Disable();
                return false;
            }
            mState = kResting;
            ForEachEngineChild(CTVWindow::EnableChildren);
            if (mAutoExpireInterval != 0)
                mCountdown = int32_t(std::min<unsigned>(mAutoExpireInterval, INT32_MAX));
        }
    }
    if (mState == kResting) {
        UpdateStatic();
        if (mCountdown > 0) {
            mCountdown = std::max(0, mCountdown - kTick);
            if (mCountdown == 0)
                TimerExpired();
        }
    }
    return true;
}
