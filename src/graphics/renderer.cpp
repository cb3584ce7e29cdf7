// The drawing facade: state of the frame and forwarding to the back end's display handler.
#include "graphics/renderer.h"

#include "core/config.h"
#include "core/debuglog.h"
#include "core/timer.h"
#include "graphics/displayhandler.h"
#include "graphics/overlaytext.h"
#include "graphics/renderhost.h"
#include "graphics/texture.h"

// Forwards drawing calls to the back end's display handler and keeps in TRendererData the state
// that decides whether they are allowed. A frame runs from BeginDraw to EndDraw, which open and
// close it through TRenderHost, not through the handler. Vertex draws need the 2-D or 3-D state
// and are otherwise logged and dropped. EndDraw also measures the frame rate and draws the overlay
// last. The clipping stack is kept here, while viewports are left to the handler.
TRenderer* TRenderer::mInstance = nullptr;
// Called by EndDraw while the frame is still open and before the overlay, so what it draws lies
// beneath the overlay; null means no hook.
void (*gPostDrawFunc)() = nullptr;

namespace {

// Major, minor, release and build of the framework, shown by the statistics overlay.
const int kFrameworkVersion[4] = {1, 0, 0, 0};

} // namespace

// Keeps the pointer, not a copy, so the array has to outlive the set; the overload chosen records
// the vertex type by which readers cast it back.
TVertexSet::TVertexSet(TTransformedLitVert* vertices, unsigned int count)
    : mType(kTransformedLit), mVertices(vertices), mCount(count)
{
}

TVertexSet::TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned int count)
    : mType(kPreScaledTransformedLit), mVertices(vertices), mCount(count)
{
}

namespace {

TDisplayHandler* (*sDisplayFactory)() = nullptr;

}  // namespace

TRenderer::TRenderer() : mData(new TRendererData), mDisplay(sDisplayFactory())
{
}

// Has to be called before the first GetInstance, since the constructor calls the factory; a later
// change takes effect only for a renderer made after ShutDown.
void TRenderer::SetDisplayFactory(TDisplayHandler* (*factory)())
{
    sDisplayFactory = factory;
}

TRenderer::~TRenderer() = default;

TRenderer* TRenderer::GetInstance()
{
    if (!mInstance)
        mInstance = new TRenderer;
    return mInstance;
}

void TRenderer::ShutDown()
{
    // The next GetInstance makes a new renderer with fresh state, so pointers kept from before
    // must not be used.
    delete mInstance;
    mInstance = nullptr;
}

bool TRenderer::BeginDraw(bool copyFront)
{
    TRenderHost* host = TRenderHost::GetInstance();
    mData->inFrame = host && host->BeginFrame(copyFront);
    return mData->inFrame;
}

void TRenderer::EndDraw(bool present)
{
    if (gPostDrawFunc)
        gPostDrawFunc();
    mData->inFrame = false;
    uint32_t now = TTimer::Now();
    mData->frameTimes[mData->frameIndex] = now;
    mData->frameIndex = (mData->frameIndex + 1) % 15;
    // Once in fifteen frames the index wraps and the rate is computed from the first stored time.
    // The unsigned difference stays right when the counter overflows: 5 - 0xFFFFFFF6 is 15.
    if (mData->frameIndex == 0)
        mData->frameRate = 15000.0f / float(uint32_t(now - mData->frameTimes[0]));
    if (mData->hudShown)
        DrawHUD();
    if (TRenderHost* host = TRenderHost::GetInstance())
        host->EndFrame(present);
}

TRendererData::~TRendererData() = default;

// The statistics overlay: frame rate, sprites and memory in red on a black box.
void TRenderer::DrawHUD()
{
    TRenderHost* host = TRenderHost::GetInstance();
    // Made on the first overlay frame that has a host and reused afterwards.
    if (!mData->hudText && host)
        mData->hudText.reset(host->CreateOverlayText(512, 512, 16, TColor(1, 0, 0, 1)));
    int sprites = TConfig::GetConfig("current_sprite_count", "").to_int();
    int textureMemory = TConfig::GetConfig("texture_ram_allocated", "").to_int();
    int memory = int(ksGetTotalAllocated());
    str text = str::getFormatted("Tessera Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %d"
                                 "<tab pos='150'>TexMem: %d<br>",
                                 kFrameworkVersion[0], kFrameworkVersion[1], kFrameworkVersion[2],
                                 kFrameworkVersion[3], double(mData->frameRate), sprites, memory, textureMemory);
    // False when the 2-D state was already on; ending it is then left to whoever began it.
    bool began = GetInstance()->Begin2d();
    FillRect(TURect(0, 0, 300, 60), TColor(0, 0, 0, 0), nullptr);
    if (mData->hudText) {
        mData->hudText->SetText(text);
        mData->hudText->Draw(TRect(0, 0, 512, 512));
    }
    if (began)
        End2d();
}

float TRenderer::GetFrameRate() const
{
    return mData->frameRate;
}

bool TRenderer::ToggleHUD()
{
    bool previous = mData->hudShown;
    mData->hudShown = !previous;
    return previous;
}

bool TRenderer::In2d() const
{
    return mData->in2d;
}

bool TRenderer::In3d() const
{
    return false;
}

bool TRenderer::InDraw() const
{
    return mData->inFrame || mData->inRenderTarget;
}

// The result tells the caller whether End2d is its to call: a nested Begin2d is logged, returns
// false and leaves the outer state on.
bool TRenderer::Begin2d()
{
    if (mData->in2d) {
        WriteDbg("Begin2d called when already in Begin2d state");
        return false;
    }
    if (mData->in3d) {
        WriteDbg("Begin2d called when already in Begin3d state");
        return false;
    }
    mData->in2d = mDisplay->Begin2d();
    return mData->in2d;
}

void TRenderer::End2d()
{
    if (!mData->in2d) {
        WriteDbg("End2d called when not in Begin2d state");
        return;
    }
    mDisplay->End2d();
    mData->in2d = false;
}

void TRenderer::PushViewport(TRect const& rect)
{
    mDisplay->PushViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PopViewport()
{
    mDisplay->PopViewport();
}

void TRenderer::SetViewport(TRect const& rect)
{
    mDisplay->SetViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::GetViewport(TRect* rect)
{
    mDisplay->GetViewport(&rect->left, &rect->top, &rect->right, &rect->bottom);
}

void TRenderer::PushClippingRectangle(TURect const& rect)
{
    // The new rectangle replaces the clip as it is, without being intersected with the one below.
    mData->clippingStack.push_back(rect);
    mDisplay->SetClipRectangle(rect);
}

void TRenderer::PopClippingRectangle()
{
    // The lowest entry stays, so that a clip remains to go back to; popping after a single push
    // leaves that push in force.
    if (mData->clippingStack.size() < 2)
        return;
    mData->clippingStack.pop_back();
    mDisplay->SetClipRectangle(mData->clippingStack.back());
}

void TRenderer::SetClippingRectangle(TURect const& rect)
{
    // With an empty stack the rectangle becomes the lowest entry; otherwise it replaces the top
    // one, and a later pop still finds those below.
    if (mData->clippingStack.empty())
        mData->clippingStack.push_back(rect);
    else
        mData->clippingStack.back() = rect;
    mDisplay->SetClipRectangle(rect);
}

TURect TRenderer::GetClippingRectangle()
{
    return mData->clippingStack.empty() ? TURect() : mData->clippingStack.back();
}

namespace {

// The size of the host's screen window; without one (no platform yet), the display's.
void ScreenSize(TDisplayHandler* display, unsigned* width, unsigned* height)
{
    TRenderHost* host = TRenderHost::GetInstance();
    if (host && host->GetScreenSize(width, height))
        return;
    display->GetDisplay(width, height, nullptr);
}

}  // namespace

void TRenderer::SetCaptureTexture(std::shared_ptr<TTexture> texture)
{
    if (!texture) {
        mData->captureTexture.reset();
        return;
    }
    unsigned width = 0, height = 0;
    ScreenSize(mDisplay.get(), &width, &height);
    // With a screen of 800 x 600, a 512 x 512 texture is ignored and a capture set earlier stays
    // pending.
    if (unsigned(texture->GetWidth()) == width && unsigned(texture->GetHeight()) == height)
        mData->captureTexture = std::move(texture);
}

std::shared_ptr<TTexture> TRenderer::GetCaptureTexture()
{
    return mData->captureTexture;
}

bool TRenderer::IsCapturePending()
{
    return mData->captureTexture != nullptr;
}

bool TRenderer::BeginRenderTarget(std::shared_ptr<TTexture> texture, ERenderTargetMode mode)
{
    if (!texture || texture->IsSimple() || mData->inFrame || mData->inRenderTarget)
        return false;
    bool began = mDisplay->BeginRenderTarget(std::move(texture), mode);
    // Both flags are set, so a second target is refused until EndRenderTarget; if the handler
    // fails, both stay false and nothing has to be ended.
    mData->inFrame = mData->inRenderTarget = began;
    return began;
}

void TRenderer::EndRenderTarget()
{
    mDisplay->EndRenderTarget();
    mData->inRenderTarget = false;
    mData->inFrame = false;
}

void TRenderer::SetTexture(std::shared_ptr<TTexture> texture)
{
    // A simple texture counts as none here: the handler gets null.
    if (texture && texture->IsSimple())
        texture.reset();
    // Copied before the move below, which leaves texture empty.
    mData->currentTexture = texture;
    mDisplay->SetTexture(std::move(texture));
}

void TRenderer::SetBlendMode(EBlendMode mode)
{
    mDisplay->SetBlendMode(mode);
}

void TRenderer::SetFilteringMode(EFilteringMode mode)
{
    mDisplay->SetFilteringMode(mode);
}

bool TRenderer::GetTextureSquareFlag()
{
    return mDisplay->GetTextureSquareFlag();
}

void TRenderer::SetOption(str key, str value)
{
    if (key == "fps")
        mData->frameRateFlag = value.to_int() != 0;
    mDisplay->SetOption(key, value);
}

void TRenderer::FillRect(TURect const& rect, TColor const& color, std::shared_ptr<TTexture> texture)
{
    if (texture) {
        mDisplay->FillRect(rect.left, rect.top, rect.right, rect.bottom, color, std::move(texture));
        return;
    }
    int left, top, right, bottom;
    mDisplay->GetViewport(&left, &top, &right, &bottom);
    // The rectangle is relative to the viewport. In a viewport of 100, 50, 500, 350 the rectangle
    // 0, 0, 450, 20 moves to 100, 50, 550, 70 and is clipped to 100, 50, 500, 70.
    TRect moved(rect.left + left, rect.top + top, rect.right + left, rect.bottom + top);
    TRect clipped;
    clipped.Intersect(moved, TRect(left, top, right, bottom));
    mDisplay->FillRect(clipped.left, clipped.top, clipped.right, clipped.bottom, color, nullptr);
}

void TRenderer::DrawVertices(EDrawType type, TVertexSet const& vertices)
{
    if (!mData->in2d && !mData->in3d) {
        WriteDbg("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mDisplay->DrawVertices(type, vertices);
}

void TRenderer::DrawIndexedVertices(EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                                    unsigned int count)
{
    if (!mData->in2d && !mData->in3d) {
        WriteDbg("DrawIndexedVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mDisplay->DrawIndexedVertices(type, vertices, indices, int(count));
}

namespace {

// Truncates toward zero and keeps the result in 0..255.
unsigned char ColorByte(float value)
{
    float scaled = value * 255.0f;
    // Written with a negation so that NaN gives 0 as well. Both bounds are tested before the cast,
    // which is undefined for values out of range; 0.5 scales to 127.5 and gives 127.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : static_cast<unsigned char>(scaled);
}

}  // namespace

// Corner 0 gets uv[0] and corner 2 gets uv[1], so the corners have to go around the rectangle
// starting at the one that belongs to uv[0]. The opacity is taken from alpha; color.a is ignored.
void CreateVertsFromRect(TVec2 const& pos, TTransformedLitVert* verts, TVec2* corners, TVec2 const* uv,
                         TMat3 const& m, float alpha, TColor const& color)
{
    const TVec2 cornerUv[4] = {{uv[0].x, uv[0].y}, {uv[1].x, uv[0].y}, {uv[1].x, uv[1].y}, {uv[0].x, uv[1].y}};
    TColor32 diffuse(ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(alpha));
    for (int i = 0; i < 4; ++i) {
        // Changes the caller's array: afterwards it holds the transformed corners without pos, and
        // a second call with it would apply m twice.
        corners[i] = corners[i] * m;
        verts[i] = TTransformedLitVert();
        verts[i].diffuse = diffuse;
        verts[i].specular = TColor32(0, 0, 0, 255);
        // pos is added after the matrix, so m acts about the origin of the corners and does not
        // move pos itself.
        verts[i].position = TVec3(corners[i].x + pos.x, corners[i].y + pos.y, 0.1f);
        verts[i].rhw = 0.5f;
        verts[i].uv = cornerUv[i];
    }
}
