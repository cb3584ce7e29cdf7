// The OpenGL display handler: renderer calls become fixed-function GL state and draws into the frame.
#include "gl/gldisplayhandler.h"

#include "gl/glframe.h"
#include "gl/glframesignature.h"
#include "gl/glfunctions.h"
#include "gl/gltexturedata.h"
#include "graphics/renderhost.h"
#include "graphics/texture.h"
#include "linux/sysmouse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

// Turns renderer state and vertex sets into GL calls, either at once or held back until the frame
// ends. Draw signs each draw with the state it reads before holding or issuing it, and EndDraw
// passes on the held ones with the area whose signature changed. Setters keep viewport, clip and
// matrices in members as well as loading them into GL, while blending, filtering, wrapping and the
// flat projection are applied by the draw that needs them. Work that bypasses holding, such as 3-D
// and render targets, first calls IssueHeldDraws so that painting order is kept.
TGLDisplayHandler* TGLDisplayHandler::mTheHandler = nullptr;

namespace {

// The back end puts itself behind every renderer as the program starts.
bool const sInstalled = (TRenderer::SetDisplayFactory([]() -> TDisplayHandler* {
                             return TGLDisplayHandler::CreateInstance();
                         }),
                         true);

}  // namespace

namespace {

constexpr float kPi = 3.14159265358979f;

// A type without a case of its own, the point list among them, is drawn as points.
GLenum Primitive(TRenderer::EDrawType type)
{
    switch (type) {
    case TRenderer::kDrawLines: return GL_LINES;
    case TRenderer::kDrawLineStrip: return GL_LINE_STRIP;
    case TRenderer::kDrawTriangles: return GL_TRIANGLES;
    case TRenderer::kDrawTriangleStrip: return GL_TRIANGLE_STRIP;
    case TRenderer::kDrawTriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_POINTS;
    }
}

TRect Intersection(TRect const& a, TRect const& b)
{
    TRect r;
    r.Intersect(a, b);
    return r;
}

// An inverted rectangle counts as 0 wide, which LoadOrtho takes as nothing to load.
int Width(TRect const& r)
{
    return std::max(0, r.right - r.left);
}

int Height(TRect const& r)
{
    return std::max(0, r.bottom - r.top);
}

// The cast is unchecked: it relies on texture data having been made by NewTextureData.
TGLTextureData* GLData(TTextureData* data)
{
    return static_cast<TGLTextureData*>(data);
}

void SetCombineColor(GLint function)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, function);
}

// What a draw into the frame reads of the handler's state, as plain words.
struct TDrawState {
    int32_t viewport[4], display[4], clip[4];
    uint32_t blend, filtering, wrapS, wrapT, cull, flags;
    uint32_t worldView[16], projection[16];
    uint64_t surface, target;
};
// The 50 leading 32-bit words take 200 bytes, a multiple of 8, so the two 64-bit fields follow
// without padding. One more 32-bit field would open a gap of undefined bytes and stop the build
// here.
static_assert(std::has_unique_object_representations_v<TDrawState>, "the signature hashes every byte");

void CopyMatrix(TMat4 const& matrix, uint32_t (&out)[16])
{
    std::memcpy(out, matrix.data(), sizeof out);
}

// The comparison is by bytes, so a zero with its sign bit set counts as different. That only makes
// DrawArea and CoversFrame fall back to their cautious answers.
bool IsIdentity(TMat4 const& matrix)
{
    TMat4 identity;
    return std::memcmp(matrix.data(), identity.data(), 16 * sizeof(float)) == 0;
}

// Which corner of the size x size square a coordinate pair is on: 0 to 3, or -1 for none.
int Corner(float x, float y, float width, float height)
{
    // x adds 0 or 1 and y adds 0 or 2, so opposite corners are 0 and 3, or 1 and 2. In a 640 x 480
    // square (640, 0) is corner 1 and (640, 480) is corner 3, while (639.5, 0) is none: the match
    // is exact.
    int cx = x == 0 ? 0 : x == width ? 1 : -1;
    int cy = y == 0 ? 0 : y == height ? 2 : -1;
    return cx < 0 || cy < 0 ? -1 : cx + cy;
}

// The corners a triangle leaves out, as a bit, or 0 when it is not three distinct corners.
unsigned MissingCorner(int const (&corners)[4], unsigned short const* triangle)
{
    unsigned seen = 0;
    for (int i = 0; i < 3; ++i) {
        // An index above 3 would read past the four corners, so it is ruled out before the lookup.
        if (triangle[i] > 3 || corners[triangle[i]] < 0)
            return 0;
        seen |= 1u << corners[triangle[i]];
    }
    unsigned missing = ~seen & 0xFu;
    // Clearing the lowest set bit leaves 0 only when a single corner is missing. Corners 0, 1, 2
    // give missing 1000, which is returned; 0, 1, 1 give 1100, which becomes 0.
    return (missing & (missing - 1)) == 0 ? missing : 0;
}

// Two triangles over corners of a rectangle make it whole when each leaves out the corner opposite the
// other's: they are its two halves on one diagonal.
bool CoverRectangle(int const (&corners)[4], unsigned short const (&order)[6])
{
    unsigned missing = MissingCorner(corners, order) | MissingCorner(corners, order + 3);
    // A strip over corners 0, 1, 2, 3 has the triangles 0 1 2 and 1 2 3, which leave out 3 and 0:
    // the mask is 1001 and the rectangle is whole. Two triangles leaving out the same corner give
    // a single bit and fail.
    return missing == (1u << 0 | 1u << 3) || missing == (1u << 1 | 1u << 2);
}

void LoadColor(GLenum face, GLenum name, TColor const& c)
{
    GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(face, name, v);
}

}  // namespace

TGLDisplayHandler* TGLDisplayHandler::CreateInstance()
{
    return new TGLDisplayHandler;
}

TGLDisplayHandler* TGLDisplayHandler::GetInstance()
{
    return mTheHandler;
}

// Unlike GetInstance, this asks the renderer, so a renderer must exist and its handler must come
// from this back end.
TGLDisplayHandler* TGLDisplayHandler::OfRenderer()
{
    return static_cast<TGLDisplayHandler*>(TRenderer::GetInstance()->GetDisplayHandler());
}

TGLDisplayHandler::TGLDisplayHandler()
{
    mTheHandler = this;
}

TGLDisplayHandler::~TGLDisplayHandler()
{
    // A handler constructed later has already put itself here, and destroying an older one must
    // not clear it.
    if (mTheHandler == this)
        mTheHandler = nullptr;
    // The texture exists only once BindWhiteTexture was needed. Deleting it requires the GL
    // context to be current still.
    if (mWhiteTexture)
        glDeleteTextures(1, &mWhiteTexture);
}

TTextureData* TGLDisplayHandler::NewTextureData()
{
    return new TGLTextureData;
}

void TGLDisplayHandler::GetDisplay(unsigned int* width, unsigned int* height, bool* fullscreen)
{
    if (width)
        *width = unsigned(mDisplay.width);
    if (height)
        *height = unsigned(mDisplay.height);
    if (fullscreen)
        *fullscreen = IsFullscreen();
}

bool TGLDisplayHandler::IsFullscreen()
{
    TRenderHost* host = TRenderHost::GetInstance();
    return host && host->IsFullscreen();
}

// All four pointers are written without a check, unlike those of GetDisplay, so none may be null.
void TGLDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom)
{
    *left = mViewport.x;
    *top = mViewport.y;
    *right = mViewport.x + mViewport.width;
    *bottom = mViewport.y + mViewport.height;
}

TPoint TGLDisplayHandler::GetMouse() const
{
    TPoint p;
    SysMouseFramePosition(&p.x, &p.y);
    return p;
}

// Unknown keys are ignored. The sense of texture_rectangle is turned round: a value of 0 sets
// mSquareOnly, and another number clears it.
void TGLDisplayHandler::SetOption(str key, str value)
{
    if (key == "x")
        mX = value.to_int();
    else if (key == "y")
        mY = value.to_int();
    else if (key == "texture_rectangle")
        mSquareOnly = value.to_int() == 0;
}

void TGLDisplayHandler::SetTexture(std::shared_ptr<TTexture> texture)
{
    // Only a plain pointer is kept, so the texture must be kept alive elsewhere for as long as it
    // is the current one.
    mSurface = texture ? texture->GetTextureData() : nullptr;
}

void TGLDisplayHandler::SetCursor(std::shared_ptr<TTexture> texture, TPoint hotSpot, bool)
{
    if (texture)
        GLData(texture->GetTextureData())->ProcessColor();
    // The shared pointer keeps the picture alive until another cursor replaces it. After a null
    // texture DrawCursor draws nothing.
    mCursor = std::move(texture);
    mCursorHotSpot = hotSpot;
}

TRect TGLDisplayHandler::CurrentViewRect() const
{
    return TRect(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height);
}

TRect TGLDisplayHandler::DisplayRect() const
{
    return TRect(mDisplay.x, mDisplay.y, mDisplay.x + mDisplay.width, mDisplay.y + mDisplay.height);
}

TRect TGLDisplayHandler::ClipRect() const
{
    return TRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);
}

int TGLDisplayHandler::TargetHeight() const
{
    return mRenderTarget ? mRenderTarget->GetHeight() : 0;
}

// EndRenderTarget leaves the mode at its last value, so it means something only while a target is
// set.
bool TGLDisplayHandler::InCoverageTarget() const
{
    return mRenderTarget && mRenderTargetMode == TRenderer::kCoverage;
}

void TGLDisplayHandler::PushViewport(int left, int top, int right, int bottom)
{
    // SetViewport overwrites the top of the stack, so the new entry has to be there first or the
    // viewport to return to would be lost.
    mViewportStack.push_back(TGLViewport{left, top, right - left, bottom - top});
    SetViewport(left, top, right, bottom);
}

void TGLDisplayHandler::PopViewport()
{
    // The last entry stays: it is the viewport in force when nothing is pushed, and there would be
    // none below it to return to.
    if (mViewportStack.size() < 2)
        return;
    mViewportStack.pop_back();
    TGLViewport const& v = mViewportStack.back();
    SetViewport(v.x, v.y, v.x + v.width, v.y + v.height);
}

void TGLDisplayHandler::SetViewport(int left, int top, int right, int bottom)
{
    mProjectionDirty = true;
    mViewport = TGLViewport{left, top, right - left, bottom - top};
    if (mViewportStack.empty())
        mViewportStack.push_back(mViewport);
    else
        mViewportStack.back() = mViewport;
    // GL gets only the part inside the display, while mViewport keeps the full rectangle. The
    // projections make up for what was cut off at the left and top with their ox and oy offsets.
    int r = std::min(right, mDisplay.width), b = std::min(bottom, mDisplay.height);
    int l = std::max(left, 0), t = std::max(top, 0);
    int w = r - l, h = b - t;
    // With nothing visible GL keeps its former viewport, although the members and the stack
    // already hold the new one.
    if (w <= 0 || h <= 0)
        return;
    // GL counts rows from the bottom: in a display 600 high, a viewport from 100 to 300 starts at
    // 600 - 100 - 200 = 300. A render target occupies the top rows of the frame upside down, so
    // for one 256 high, row 0 is at 600 - 256 = 344 and rows count upward.
    int y = mRenderTarget ? mDisplay.height - TargetHeight() + t : mDisplay.height - t - h;
    glViewport(l, y, w, h);
}

// A negative size would be a GL error that keeps the old scissor, so sizes stop at 0.
void TGLDisplayHandler::SetClipRectangle(TURect const& rect)
{
    // ApplyOrthogonalProjection takes its size from the clip as well, so the loaded projection no
    // longer fits.
    mProjectionDirty = true;
    mClipRect = rect;
    LoadScissor();
}

// Held draws issued at the end of a frame are clipped to the part of it they can change as well.
void TGLDisplayHandler::LoadScissor()
{
    // The narrowing works on a copy, so mClipRect stays what the caller set, for later draws and
    // for the signatures.
    TURect rect = mClipRect;
    if (mIssuingHeld) {
        rect.left = std::max(rect.left, mIssueLimit.left);
        rect.top = std::max(rect.top, mIssueLimit.top);
        rect.right = std::min(rect.right, mIssueLimit.right);
        rect.bottom = std::min(rect.bottom, mIssueLimit.bottom);
    }
    int w = std::max(0, rect.right - rect.left), h = std::max(0, rect.bottom - rect.top);
    int y = mRenderTarget ? mDisplay.height - TargetHeight() + rect.top : mDisplay.height - rect.bottom;
    glScissor(rect.left, y, w, h);
}

void TGLDisplayHandler::LoadWorldView()
{
    // Vectors are rows multiplied from the left, so the world matrix comes before the view.
    // mWorldView keeps the product without the mirror below, and that is what SignDraw and
    // VerticesAreFramePixels read.
    mWorldView = mWorld * mView;
    TMat4 loaded = mWorldView;
    // A half turn about Y followed by a negated z comes to a mirror of x: diag(-1, 1, -1) times
    // diag(1, 1, -1) is diag(-1, 1, 1). SetProjectionMatrix negates x too, and ApplyLighting
    // negates the x of its lights.
    if (m3dMatrices)
        loaded.RotateY(kPi).Scale(1, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(loaded.data());
}

void TGLDisplayHandler::SetWorldMatrix(TMat4* matrix)
{
    mWorld = *matrix;
    LoadWorldView();
}

void TGLDisplayHandler::SetViewMatrix(TMat4* matrix)
{
    mView = *matrix;
    LoadWorldView();
}

void TGLDisplayHandler::SetProjectionMatrix(TMat4* matrix)
{
    mProjection = *matrix;
    TMat4 loaded = mProjection;
    // Negating y as well turns a render target's picture upside down in the frame, which is how
    // EndRenderTarget expects to copy it. mProjection keeps the matrix without these signs, so it
    // can be loaded again when a target begins or ends.
    loaded.Scale(-1, mRenderTarget ? -1.0f : 1.0f, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(loaded.data());
    glMatrixMode(GL_MODELVIEW);
    mProjectionDirty = true;
}

void TGLDisplayHandler::SetPerspectiveProjection(float nearPlane, float farPlane, float fov, float aspect)
{
    TRect v = CurrentViewRect();
    // Only the visible part of the viewport is projected, so the field of view and the centre must
    // be adapted to it, or a partly hidden view would be squeezed instead of cut.
    TRect r = Intersection(Intersection(v, DisplayRect()), ClipRect());
    float rw = float(r.right - r.left), rh = float(r.bottom - r.top);
    float vw = float(mViewport.width), vh = float(mViewport.height);
    // An aspect of 0 asks for the visible part's own proportions, which requires that part to have
    // a height.
    float ratio = aspect != 0 ? 1 / aspect : rw / rh;
    float s = rh / vh;
    // The tangent of the half angle shrinks with the visible height. With half of it visible, 90
    // degrees become 2 * atan(0.5 * 1), about 53.1 degrees.
    if (s != 1)
        fov = 2 * std::atan(s * std::tan(fov / 2));
    // The shift of the centre is measured in half sizes of the viewport. When 0 to 400 of a
    // viewport 800 wide is visible, the centre moves from 400 to 200 and the sum is 0 + -400 / 800
    // = -0.5.
    TVec2 offset((r.left - v.left) / vw + (r.right - v.right) / vw, (r.top - v.top) / vh + (r.bottom - v.bottom) / vh);
    TMat4 projection;
    projection.OffsetPerspective(nearPlane, farPlane, fov, ratio, offset);
    SetProjectionMatrix(&projection);
}

void TGLDisplayHandler::SetCullMode(TRenderer::ECullMode mode)
{
    mCullMode = mode;
    if (mode == TRenderer::kCullNone) {
        glDisable(GL_CULL_FACE);
    } else if (mode == TRenderer::kCullClockwise || mode == TRenderer::kCullCounterClockwise) {
        glEnable(GL_CULL_FACE);
        // The winding that is not culled becomes the front face. A render target's negated y
        // reverses the winding of each triangle on the way to the frame, so the choice is turned
        // round there.
        bool clockwise = (mode == TRenderer::kCullCounterClockwise) != bool(mRenderTarget);
        glFrontFace(clockwise ? GL_CW : GL_CCW);
    }
}

void TGLDisplayHandler::SetMaterial(TMaterial* material)
{
    // The pointer is kept and SignLighting reads through it at later draws, so the material must
    // outlive its use. Null stands for black without shininess.
    mMaterial = material;
    TColor black(0, 0, 0, 1);
    LoadColor(GL_FRONT_AND_BACK, GL_DIFFUSE, material ? material->diffuse : black);
    LoadColor(GL_FRONT_AND_BACK, GL_AMBIENT, material ? material->ambient : black);
    LoadColor(GL_FRONT_AND_BACK, GL_SPECULAR, material ? material->specular : black);
    LoadColor(GL_FRONT_AND_BACK, GL_EMISSION, material ? material->emission : black);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material ? material->shininess : 0);
}

void TGLDisplayHandler::SetDisplay(unsigned int width, unsigned int height, bool, bool, bool, bool)
{
    // Draws still held were made for the old frame and its size, so they go out before either
    // changes.
    IssueHeldDraws();
    if (!GLFrameExists() || mDisplay.width != int(width) || mDisplay.height != int(height))
        GLFrameCreate(int(width), int(height));
    GLFrameBind();
    mFar = -1.0f;
    mNear = 1.0f;
    // The size must be stored before the viewport and the projection are set, since both are cut
    // to it.
    mDisplay = TGLViewport{0, 0, int(width), int(height)};
    PushViewport(0, 0, int(width), int(height));
    TMat4 identity;
    mWorld = mView = identity;
    LoadWorldView();
    SetPerspectiveProjection(0.1f, 1000.0f, 0.7853982f, 0.0f);
    GLfloat ambient[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    // Static because SetMaterial keeps its address beyond this call.
    static TMaterial material{TColor(1, 1, 1, 1), TColor(0.5f, 0.5f, 0.5f, 1), TColor(1, 1, 1, 1),
                              TColor(0, 0, 0, 1), 1.0f};
    SetMaterial(&material);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
}

// Only 3-D drawing tests and writes depth, so a frame drawn in 2-D alone leaves the buffer clear.
void TGLDisplayHandler::ClearDepth()
{
    if (!mDepthDirty)
        return;
    mDepthDirty = false;
    SignDraw("depth clear", DisplayRect(), false);
    // The clear needs the depth buffer attached, which 2-D drawing leaves off, so the former state
    // is remembered and put back.
    bool attached = GLFrameDepthAttached();
    GLFrameAttachDepth(true);
    // glClear obeys the depth mask: with writes off, as Begin2d sets them, the clear would change
    // nothing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mDepthWrites ? GL_TRUE : GL_FALSE);
    GLFrameAttachDepth(attached);
}

// The frame object keeps its pixels between frames, so it already holds what the front buffer shows.
bool TGLDisplayHandler::BeginDraw(bool)
{
    IssueHeldDraws();
    GLFrameBind();
    ClearDepth();
    GLSignatureRemember();
    // From here Draw and ClearRect may keep work back, so that EndDraw can limit it to what
    // differs from the remembered signature.
    mHolding = true;
    return true;
}

void TGLDisplayHandler::EndDraw(bool present)
{
    // The cursor is drawn before the held work is settled, so its movement is signed and counts as
    // a change like other drawing.
    if (present)
        DrawCursor();
    if (mHolding)
        IssueHeld(GLSignatureChangedSinceRemembered(DisplayRect()));
    if (!present)
        glFlush();
}

bool TGLDisplayHandler::Begin2d()
{
    glDisable(GL_DEPTH_TEST);
    GLFrameAttachDepth(false);
    glDepthMask(GL_FALSE);
    // These mirror what GL was just told. ClearDepth restores the mask from mDepthWrites, and
    // FillRect and CoversFrame decide by mDepthTest.
    mDepthTest = mDepthWrites = false;
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    mBlendMode = TRenderer::kBlendNormal;
    mFilteringMode = TRenderer::kFilterLinear;
    mWrapS = mWrapT = 0;
    // LoadWorldView reads this flag, so it must be off before the identity is loaded or flat
    // drawing would come out mirrored.
    m3dMatrices = false;
    TMat4 identity;
    mWorld = mView = identity;
    LoadWorldView();
    // GL may still hold a perspective, so the next flat draw has to load its own projection.
    mProjectionDirty = true;
    return true;
}

void TGLDisplayHandler::End2d()
{
    m3dMatrices = false;
    TMat4 identity;
    mWorld = mView = identity;
    LoadWorldView();
}

bool TGLDisplayHandler::Begin3d()
{
    // Flat draws made earlier in the frame lie under the 3-D scene and must reach the frame before
    // it.
    IssueHeldDraws();
    m3dMatrices = true;
    mBlendMode = TRenderer::kBlendNormal;
    mFilteringMode = TRenderer::kFilterLinear;
    mWrapS = mWrapT = 1;
    // Saves the enable flags for End3d to restore, so the two calls must pair up. Depth mask and
    // front face are outside this group, and mDepthTest and mDepthWrites keep their 3-D values
    // until Begin2d.
    glPushAttrib(GL_ENABLE_BIT);
    GLFrameAttachDepth(true);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    mDepthTest = mDepthWrites = mDepthDirty = true;
    glEnable(GL_CULL_FACE);
    SetCullMode(TRenderer::kCullCounterClockwise);
    // Flat draws load their own projection into GL but leave mProjection alone, so the caller's
    // perspective is loaded again here, with the signs for the present target.
    TMat4 projection = mProjection;
    SetProjectionMatrix(&projection);
    return true;
}

void TGLDisplayHandler::End3d()
{
    glPopAttrib();
    GLFrameAttachDepth(false);
}

void TGLDisplayHandler::ApplyBlendMode()
{
    bool coverage = InCoverageTarget();
    switch (mBlendMode) {
    case TRenderer::kBlendNormal:
        glEnable(GL_BLEND);
        // In a coverage target the source alpha is fixed at 1 and the colour carries the coverage,
        // so overlapping draws add up and stop at full: 0.6 and 0.6 give 1.
        glBlendFunc(GL_SRC_ALPHA, coverage ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        break;
    case TRenderer::kBlendOpaque:
        glDisable(GL_BLEND);
        break;
    case TRenderer::kBlendAdditive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case TRenderer::kBlendSubtractive:
        glEnable(GL_BLEND);
        // Outside a coverage target this scales the frame by one minus the source: a source of
        // 0.25 over 0.8 leaves 0.8 * 0.75 = 0.6. Coverage is summed as in normal blending.
        glBlendFunc(coverage ? GL_ONE : GL_ZERO, coverage ? GL_ONE : GL_ONE_MINUS_SRC_COLOR);
        break;
    case TRenderer::kBlendMultiplicative:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    default:
        break;
    }
}

void TGLDisplayHandler::ApplyFiltering(bool magnify, bool mipmap)
{
    // These settings belong to the bound texture, so its binding comes first. A mipmap filter on a
    // texture without its smaller levels would make GL treat it as incomplete, hence the flag.
    if (mFilteringMode == TRenderer::kFilterPoint) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (mFilteringMode == TRenderer::kFilterLinear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify ? GL_LINEAR : GL_NEAREST);
    }
}

void TGLDisplayHandler::ApplyWrap()
{
    // Indexed by the renderer's wrap value: Begin2d selects 0, clamping, and Begin3d selects 1,
    // repeating. A value of 3 or more leaves the texture's setting as it is.
    static const GLint kWrap[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};
    if (mWrapS < 3)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWrap[mWrapS]);
    if (mWrapT < 3)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWrap[mWrapT]);
}

void TGLDisplayHandler::LoadOrtho(int width, int height, int ox, int oy)
{
    // glOrtho rejects an empty range with an error. It also multiplies onto the current matrix, so
    // callers load the identity first.
    if (width <= 0 || height <= 0)
        return;
    // Bottom and top change places for a render target, whose row 0 is the lowest in GL. Near 1
    // and far -1 pass z through unchanged, so depths from -1 to 1 are visible.
    if (mRenderTarget)
        glOrtho(ox, ox + width, oy, oy + height, 1.0, -1.0);
    else
        glOrtho(ox, ox + width, oy + height, oy, 1.0, -1.0);
}

void TGLDisplayHandler::ApplyOrthogonalProjection()
{
    // With a viewport starting at x = -20 the GL viewport begins at 0, so ox is 20 and a vertex at
    // x = 20 lands on the first visible column.
    int ox = mViewport.x < 0 ? -mViewport.x : 0, oy = mViewport.y < 0 ? -mViewport.y : 0;
    TRect s = Intersection(Intersection(CurrentViewRect(), DisplayRect()), ClipRect());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadOrtho(Width(s), Height(s), ox, oy);
    glMatrixMode(GL_MODELVIEW);
    mProjectionDirty = false;
}

void TGLDisplayHandler::ApplyLighting()
{
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 4; ++i) {
        GLenum light = GLenum(GL_LIGHT0 + i);
        TLight const* l = mLights[i];
        // An empty slot must be switched off, since an earlier draw may have left its light on.
        if (!l) {
            glDisable(light);
            continue;
        }
        glEnable(light);
        GLfloat ambient[4] = {l->ambient.r, l->ambient.g, l->ambient.b, l->ambient.a};
        GLfloat diffuse[4] = {l->diffuse.r, l->diffuse.g, l->diffuse.b, l->diffuse.a};
        GLfloat specular[4] = {l->specular.r, l->specular.g, l->specular.b, l->specular.a};
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
        // A w of 0 keeps the view's translation out of the direction.
        TVec3 d(TVec4(l->direction, 0) * mView);
        TVec3 glDirection(-d.x, d.y, d.z), glPosition(-l->position.x, l->position.y, l->position.z);
        if (l->type == 0) {
            // GL multiplies a position by the current modelview, and this direction is already in
            // view space, so the identity stands in meanwhile. With w = 0 the position is a
            // direction towards the light, hence the reversed signs.
            glPushMatrix();
            glLoadIdentity();
            GLfloat position[4] = {-glDirection.x, -glDirection.y, -glDirection.z, 0};
            glLightfv(light, GL_POSITION, position);
            glPopMatrix();
            continue;
        }
        if (l->type == 2) {
            GLfloat spot[3] = {glDirection.x, glDirection.y, glDirection.z};
            glLightfv(light, GL_SPOT_DIRECTION, spot);
        }
        GLfloat position[4] = {glPosition.x, glPosition.y, glPosition.z, 1};
        glLightfv(light, GL_POSITION, position);
    }
}

void TGLDisplayHandler::SignDraw(char const* kind, TRect const& area, bool covers) const
{
    // Handler state that can alter a draw's pixels belongs in here, or a change of it could pass
    // unnoticed and EndDraw would keep the old picture. The texture is signed by address alone, so
    // EndRenderTarget reports changed contents separately.
    TDrawState state{{mViewport.x, mViewport.y, mViewport.width, mViewport.height},
                     {mDisplay.x, mDisplay.y, mDisplay.width, mDisplay.height},
                     {mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom},
                     mBlendMode,
                     mFilteringMode,
                     mWrapS,
                     mWrapT,
                     mCullMode,
                     uint32_t(m3dMatrices) | uint32_t(mDepthTest) << 1 | uint32_t(mDepthWrites) << 2 |
                         uint32_t(InCoverageTarget()) << 3 | uint32_t(TRenderer::GetInstance()->In2d()) << 4 |
                         uint32_t(GLFrameIsDrawTarget()) << 5,
                     {},
                     {},
                     reinterpret_cast<uintptr_t>(mSurface),
                     reinterpret_cast<uintptr_t>(mRenderTarget.get())};
    CopyMatrix(mWorldView, state.worldView);
    CopyMatrix(mProjection, state.projection);
    // This comes before the additions, and callers add their own details, such as vertices or a
    // colour, after SignDraw returns.
    GLSignatureDraw(area, covers);
    GLSignatureAdd(&state, sizeof state);
    GLSignatureAdd(kind, std::strlen(kind));
}

void TGLDisplayHandler::SignVertices(TRenderer::EDrawType type, TVertexSet const& set, unsigned short const* indices,
                                     int count, bool overwrites) const
{
    // Coverage is claimed only for a draw that also ignores what lies under it; a blended draw
    // over the whole frame still depends on the old pixels.
    SignDraw("vertices", DrawArea(set, indices != nullptr), overwrites && CoversFrame(type, set, indices, count));
    uint32_t shape[4] = {uint32_t(type), set.GetType(), set.GetCount(), uint32_t(overwrites)};
    GLSignatureAdd(shape, sizeof shape);
    GLSignatureAdd(set.GetVertices(), size_t(set.GetCount()) * 32);
    if (indices)
        GLSignatureAdd(indices, size_t(std::max(count, 0)) * sizeof *indices);
    // Other vertex types carry their own colours, so a changed light or material does not alter
    // them.
    if (set.GetType() == TVertexSet::kLit)
        SignLighting();
}

void TGLDisplayHandler::SignLighting() const
{
    for (uint32_t i = 0; i < 4; ++i) {
        // The slot number goes in even when empty, so the same light moved from slot 1 to slot 2
        // changes the signature.
        GLSignatureAdd(&i, sizeof i);
        if (mLights[i])
            GLSignatureAdd(mLights[i], sizeof *mLights[i]);
    }
    if (mMaterial)
        GLSignatureAdd(mMaterial, sizeof *mMaterial);
}

// The frame pixels a draw can reach: the bounds of its flat vertices through the viewport, a pixel wider
// for rounding. The whole frame where the vertices are not frame pixels: 3-D, render targets, a model
// transform, and indexed draws whose projection the clip narrows.
TRect TGLDisplayHandler::DrawArea(TVertexSet const& set, bool indexed) const
{
    TRect display = DisplayRect();
    bool preScaled = set.GetType() == TVertexSet::kPreScaledTransformedLit;
    TRect seen = Intersection(CurrentViewRect(), display);
    // DrawTransformed fits the projection of indexed draws to the clipped area but leaves the
    // viewport whole. Once the clip cuts into the viewport, positions are therefore scaled and no
    // longer tell the pixels.
    bool narrowed = indexed && !preScaled && !(Intersection(seen, ClipRect()) == seen);
    if (!VerticesAreFramePixels(set) || narrowed || set.GetCount() == 0)
        return display;
    auto const* base = static_cast<unsigned char const*>(set.GetVertices());
    float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
    for (uint32_t i = 0; i < set.GetCount(); ++i) {
        float position[2];
        std::memcpy(position, base + 32 * size_t(i), sizeof position);
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], position[axis]);
            high[axis] = std::max(high[axis], position[axis]);
        }
    }
    // Bounds beyond a million give the whole frame instead of a conversion to int that could
    // overflow.
    if (!(low[0] >= -1e6f && low[1] >= -1e6f && high[0] <= 1e6f && high[1] <= 1e6f))
        return display;
    // Pre-scaled positions count from the corner of the frame, the others from that of the
    // viewport.
    int ox = preScaled ? 0 : mViewport.x, oy = preScaled ? 0 : mViewport.y;
    // With ox 100, positions from 10.3 to 20.2 reach from 100 + 10 - 1 = 109 to 100 + 21 + 1 =
    // 122.
    TRect reach(ox + int(std::floor(low[0])) - 1, oy + int(std::floor(low[1])) - 1, ox + int(std::ceil(high[0])) + 1,
                oy + int(std::ceil(high[1])) + 1);
    return Intersection(reach, display);
}

// Flat vertices drawn into the frame itself without a model transform: their positions are frame pixels.
bool TGLDisplayHandler::VerticesAreFramePixels(TVertexSet const& set) const
{
    uint32_t vertexType = set.GetType();
    bool flat = vertexType == TVertexSet::kTransformedLit || vertexType == TVertexSet::kPreScaledTransformedLit;
    return flat && !mRenderTarget && !m3dMatrices && IsIdentity(mWorldView) && GLFrameIsDrawTarget();
}

// Two flat triangles over the four corners of the frame, seen through the whole frame: every pixel is
// written, whatever the frame held.
bool TGLDisplayHandler::CoversFrame(TRenderer::EDrawType type, TVertexSet const& set, unsigned short const* indices,
                                    int count) const
{
    TRect display = DisplayRect();
    // A depth test could reject pixels, and a smaller viewport or clip would leave some untouched,
    // so either rules out full cover.
    if (!VerticesAreFramePixels(set) || set.GetCount() != 4 || mDepthTest || !(CurrentViewRect() == display) ||
        !(Intersection(ClipRect(), display) == display))
        return false;
    static unsigned short const kStrip[6] = {0, 1, 2, 1, 2, 3};
    // The order of a fan, which stays in place when neither case below replaces it.
    unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    if (type == TRenderer::kDrawTriangleStrip && !indices)
        std::copy_n(kStrip, 6, order);
    else if (type == TRenderer::kDrawTriangles && indices && count == 6)
        std::copy_n(indices, 6, order);
    else if (type != TRenderer::kDrawTriangleFan || indices)
        return false;
    int corners[4];
    auto const* base = static_cast<unsigned char const*>(set.GetVertices());
    for (int i = 0; i < 4; ++i) {
        float position[3];
        std::memcpy(position, base + 32 * i, sizeof position);
        // LoadOrtho passes z through unchanged, so a vertex outside -1 to 1 would have its part of
        // the picture clipped away; it counts as no corner.
        bool inDepth = position[2] >= -1 && position[2] <= 1;
        corners[i] = inDepth ? Corner(position[0], position[1], float(display.right), float(display.bottom)) : -1;
    }
    return CoverRectangle(corners, order);
}

void TGLDisplayHandler::Draw(TRenderer::EDrawType type, TVertexSet const& set, unsigned short const* indices,
                             int count)
{
    // This draw is about to go straight to GL, so the ones held before it must get there first.
    if (mHolding && !CanHold(set))
        IssueHeldDraws();
    // Worked out once, so that the signature and the later issue cannot disagree about blending.
    bool overwrites = Overwrites(type, set);
    SignVertices(type, set, indices, count, overwrites);
    if (mHolding)
        Hold(type, set, indices, count, overwrites);
    else
        IssueDraw(type, set, indices, count, overwrites);
}

bool TGLDisplayHandler::Textured(TRenderer::EDrawType type) const
{
    return type != TRenderer::kDrawPointList && type != TRenderer::kDrawLines && type != TRenderer::kDrawLineStrip &&
           mSurface;
}

// Normal blending of opaque colours over an opaque picture writes the picture's colours themselves, so
// blending can be left off.
bool TGLDisplayHandler::OpaqueOverNormalBlend(TVertexSet const& set) const
{
    // mSurface is used without a check, so Overwrites asks Textured first.
    if (InCoverageTarget() || mBlendMode != TRenderer::kBlendNormal || !mSurface->Has(TTextureData::kOpaque))
        return false;
    auto const* base = static_cast<unsigned char const*>(set.GetVertices());
    for (uint32_t i = 0; i < set.GetCount(); ++i) {
        TColor32 color;
        std::memcpy(&color, base + 32 * size_t(i) + 16, sizeof color);
        // Alpha 255 over an opaque texture gives source * 1 + frame * 0. One translucent vertex
        // would let the frame show through part of the picture.
        if (color.Alpha() != 255)
            return false;
    }
    return true;
}

// Whether the draw writes its own colours whatever the frame held under it.
bool TGLDisplayHandler::Overwrites(TRenderer::EDrawType type, TVertexSet const& set) const
{
    // A lit vertex has part of its normal where the others have their colour, so its alpha cannot
    // be tested there. In a coverage target draws add to what is already there.
    if (set.GetType() == TVertexSet::kLit || InCoverageTarget())
        return false;
    return mBlendMode == TRenderer::kBlendOpaque || (Textured(type) && OpaqueOverNormalBlend(set));
}

// `overwrites`, as the draw was signed with it: a draw that writes its own colours is issued without blending.
void TGLDisplayHandler::IssueDraw(TRenderer::EDrawType type, TVertexSet const& set, unsigned short const* indices,
                                  int count, bool overwrites)
{
    ApplyBlendMode();
    bool coverage = InCoverageTarget();
    bool textured = Textured(type);
    if (textured) {
        TGLTextureData* surface = GLData(mSurface);
        glEnable(GL_TEXTURE_2D);
        // Binding comes before filtering and wrapping, which act on the bound texture.
        glBindTexture(GL_TEXTURE_2D, surface->GetGLTexture());
        ApplyFiltering(true, surface->Has(TTextureData::kMipmap));
        ApplyWrap();
    } else if (coverage) {
        // The coverage environment works only with texturing enabled. An untextured draw therefore
        // binds the white texel and takes the primary alpha alone; the modulating setting is put
        // back at the end.
        SetCombineColor(GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        BindWhiteTexture();
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    uint32_t vertexType = set.GetType();
    // Held draws may be issued after the 2-D section that made them has ended, so they count as
    // flat here.
    bool in2d = mIssuingHeld || TRenderer::GetInstance()->In2d();
    // Pre-scaled vertices get their own projection in DrawTransformed, so a stale one may wait for
    // the next draw that uses it.
    if (mProjectionDirty && vertexType != TVertexSet::kPreScaledTransformedLit && in2d)
        ApplyOrthogonalProjection();
    auto const* base = static_cast<unsigned char const*>(set.GetVertices());
    // A vertex takes 32 bytes: position at 0, then a normal at 12 or a colour at 16, and texture
    // coordinates at 24. GL reads this memory during the draw call, so the set has to last only
    // until then.
    glVertexPointer(3, GL_FLOAT, 32, base);
    glTexCoordPointer(2, GL_FLOAT, 32, base + 24);
    auto issue = [&] {
        if (indices)
            glDrawElements(Primitive(type), count, GL_UNSIGNED_SHORT, indices);
        else
            glDrawArrays(Primitive(type), 0, GLsizei(set.GetCount()));
    };
    if (vertexType == TVertexSet::kLit) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 32, base + 12);
        ApplyLighting();
        if (indices)
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        issue();
        glDisableClientState(GL_NORMAL_ARRAY);
    } else if (vertexType <= TVertexSet::kPreScaledTransformedLit) {
        // GL wants red, green, blue, alpha in byte order, so the colours are rearranged into a
        // packed array. It is a member, which lets its storage be reused between draws.
        MakeColorArray(reinterpret_cast<TColor32 const*>(base + 16), 32, set.GetCount(), &mColorArray);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorArray.data());
        glDisable(GL_LIGHTING);
        // ApplyBlendMode may have enabled blending above; the next draw calls it again, so nothing
        // has to be restored.
        if (overwrites)
            glDisable(GL_BLEND);
        if (vertexType == TVertexSet::kColored)
            issue();
        else
            DrawTransformed(vertexType == TVertexSet::kPreScaledTransformedLit, indices != nullptr, issue);
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (coverage)
        SetCombineColor(GL_MODULATE);
}

template <typename Issue>
void TGLDisplayHandler::DrawTransformed(bool preScaled, bool indexed, Issue const& issue)
{
    int ox = 0, oy = 0;
    TRect area;
    // Pre-scaled positions refer to the whole frame or target, so the viewport is widened to it.
    // The scissor then takes over the limit that the old viewport gave.
    if (preScaled) {
        TRect r = Intersection(CurrentViewRect(), ClipRect());
        ApplyScissor(r);
        area = mRenderTarget ? TRect(0, 0, mRenderTarget->GetWidth(), mRenderTarget->GetHeight()) : DisplayRect();
        PushViewport(area.left, area.top, area.right, area.bottom);
    } else {
        ox = mViewport.x < 0 ? -mViewport.x : 0;
        oy = mViewport.y < 0 ? -mViewport.y : 0;
        area = Intersection(CurrentViewRect(), DisplayRect());
        if (indexed)
            area = Intersection(area, ClipRect());
    }
    glMatrixMode(GL_PROJECTION);
    // The caller's projection is put aside on GL's stack, so it is still loaded for draws that use
    // it afterwards.
    glPushMatrix();
    glLoadIdentity();
    LoadOrtho(Width(area), Height(area), ox, oy);
    glMatrixMode(GL_MODELVIEW);
    issue();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (preScaled) {
        PopViewport();
        // ApplyScissor left mClipRect alone, so loading it again restores the caller's clip.
        SetClipRectangle(mClipRect);
    }
}

void TGLDisplayHandler::ApplyScissor(TRect const& rect)
{
    // SetClipRectangle loads GL from the member, so the member is changed for the call and then
    // put back; from then on GL and mClipRect differ on purpose.
    TURect saved = mClipRect;
    SetClipRectangle(TURect(rect.left, rect.top, rect.right, rect.bottom));
    mClipRect = saved;
}

void TGLDisplayHandler::BindWhiteTexture()
{
    // Made at first need and kept until the destructor. Its alpha is full, so multiplying by it
    // leaves coverage as it is.
    if (!mWhiteTexture) {
        const uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &mWhiteTexture);
        glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    }
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
}

void TGLDisplayHandler::DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices)
{
    Draw(type, vertices, nullptr, 0);
}

void TGLDisplayHandler::DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices,
                                            unsigned short* indices, int count)
{
    // Draw takes null indices to mean all vertices in sequence, so a missing or empty index list
    // has to stop here.
    if (indices && count > 0)
        Draw(type, vertices, indices, count);
}

// Rectangles are in window (or target) pixels; an empty or inverted one fills nothing.
void TGLDisplayHandler::FillRect(int left, int top, int right, int bottom, TColor const& color,
                                 std::shared_ptr<TTexture> texture)
{
    // With a texture given, the fill goes into that texture's own pixels and the frame is not
    // touched.
    if (texture) {
        GLData(texture->GetTextureData())->FillRect(left, top, right, bottom, color);
        return;
    }
    if (right <= left || bottom <= top)
        return;
    // A flat fill of the frame can be done as a clear, which can also be held. The remaining fills
    // go straight to GL, so held draws are issued before them.
    if (!mRenderTarget && !mDepthTest) {
        ClearRect(TRect(left, top, right, bottom), color);
        return;
    }
    IssueHeldDraws();
    bool coverage = InCoverageTarget();
    TRenderer::EBlendMode savedBlend = mBlendMode;
    if (coverage) {
        glEnable(GL_TEXTURE_2D);
        BindWhiteTexture();
        // Normal blending makes the fill add its alpha to the coverage; the caller's mode is put
        // back after the fill.
        mBlendMode = TRenderer::kBlendNormal;
        ApplyBlendMode();
        SetCombineColor(GL_REPLACE);
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    int w = mRenderTarget ? mRenderTarget->GetWidth() : mDisplay.width;
    int h = mRenderTarget ? mRenderTarget->GetHeight() : mDisplay.height;
    if (mRenderTarget)
        glOrtho(0, w, h, 0, 1.0, -1.0);
    else
        glOrtho(0, w, 0, h, 1.0, -1.0);
    PushViewport(0, 0, w, h);
    SignDraw("fill", DisplayRect(), false);
    int32_t rect[4] = {left, top, right, bottom};
    GLSignatureAdd(rect, sizeof rect);
    GLSignatureAdd(&color, sizeof color);
    glColor4f(color.r, color.g, color.b, color.a);
    // The rectangle is measured from the bottom: in a frame 600 high, top 100 becomes y = 500. A
    // render target's projection runs the other way and so puts its row 0 lowest in GL.
    glRectf(float(left), float(h - top), float(right), float(h - bottom));
    PopViewport();
    if (coverage) {
        mBlendMode = savedBlend;
        SetCombineColor(GL_MODULATE);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// An opaque fill of the frame writes the same pixels as a clear of the rectangle and the clip together,
// and a clear costs no fragment work.
void TGLDisplayHandler::ClearRect(TRect const& rect, TColor const& color)
{
    TRect area = Intersection(rect, ClipRect());
    if (area.Empty())
        return;
    // The area is already cut to the clip, so a clear that equals the display writes every frame
    // pixel and can be signed as covering it.
    SignDraw("clear", area, area == DisplayRect() && GLFrameIsDrawTarget());
    GLSignatureAdd(&color, sizeof color);
    if (mHolding && GLFrameIsDrawTarget())
        HoldClear(area, color);
    else
        IssueClear(area, color);
}

void TGLDisplayHandler::IssueClear(TRect const& area, TColor const& color)
{
    TRect cleared = mIssuingHeld ? Intersection(area, mIssueLimit) : area;
    if (cleared.Empty())
        return;
    // Keeps the clear colour and the caller's scissor, which the narrower one below replaces
    // because glClear is limited by the scissor alone and not by the viewport.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glScissor(cleared.left, mDisplay.height - cleared.bottom, cleared.right - cleared.left,
              cleared.bottom - cleared.top);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

bool TGLDisplayHandler::BeginRenderTarget(std::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode)
{
    if (!texture)
        return false;
    // Held draws belong to the frame, and issuing them depends on mRenderTarget, so they must go
    // out before it is set.
    IssueHeldDraws();
    mRenderTarget = texture;
    mRenderTargetMode = mode;
    // SetViewport places rows by the target's height, so the target has to be stored already.
    PushViewport(0, 0, texture->GetWidth(), texture->GetHeight());
    if (mode == TRenderer::kCoverage) {
        // The colour becomes primary alpha times texture alpha in all three channels and the alpha
        // a constant 1: 0.5 and 0.5 write 0.25. Coverage thus travels in the colour, where
        // blending can sum it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        GLfloat one[4] = {1, 1, 1, 1};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, one);
        SignDraw("coverage clear", DisplayRect(), false);
        bool attached = GLFrameDepthAttached();
        GLFrameAttachDepth(true);
        // Coverage is a sum, so it has to start from 0.
        glClearColor(0, 0, 0, 0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(mDepthWrites ? GL_TRUE : GL_FALSE);
        GLFrameAttachDepth(attached);
    } else {
        ClearDepth();
        if (mode > TRenderer::kMergeAlpha)
            texture->GetTextureData()->CopyPixels(0, 0, nullptr, nullptr);
    }
    // The clip itself is unchanged, but its GL rows are counted differently inside a target.
    SetClipRectangle(mClipRect);
    return true;
}

void TGLDisplayHandler::EndRenderTarget()
{
    if (!mRenderTarget)
        return;
    // Moving the pointer out ends the target for the handler, so the clip and viewport restored
    // below are placed in the frame again, while the texture stays alive for the copy.
    std::shared_ptr<TTexture> target = std::move(mRenderTarget);
    GLSignatureTexturesChanged();
    TTextureData* data = target->GetTextureData();
    // The new pixels may be translucent, and OpaqueOverNormalBlend would skip blending on the
    // strength of this flag.
    data->Set(TTextureData::kOpaque, false);
    int w = target->GetWidth(), h = target->GetHeight(), height = mDisplay.height;
    if (mRenderTargetMode == TRenderer::kCoverage) {
        CopyCoverageToAlpha(*target, w, h);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    } else if (mRenderTargetMode <= TRenderer::kOverwriteAlpha) {
        glBindTexture(GL_TEXTURE_2D, GLData(data)->GetGLTexture());
        // The picture stands upside down in the top rows of the frame, so the lowest row read is
        // the target's row 0 and becomes the first row of the texture without a flip.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, height - h, w, h);
        if ((mRenderTargetMode == TRenderer::kMergeOpaque || mRenderTargetMode == TRenderer::kOverwriteOpaque) &&
            target->HasAlpha())
            GLData(data)->MakeOpaque();
    }
    SetClipRectangle(mClipRect);
    PopViewport();
}

void TGLDisplayHandler::CopyCoverageToAlpha(TTexture& target, int w, int h)
{
    // Without an alpha channel there is nowhere to store the coverage.
    if (!target.HasAlpha() || w <= 0 || h <= 0)
        return;
    std::vector<uint32_t> read(size_t(w) * h);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // In this format blue is the low byte of each word. The three colours hold the same coverage,
    // so masking with 0xFF below is enough to read it.
    glReadPixels(0, mDisplay.height - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, read.data());
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!target.Lock(&pixels, &pitch))
        return;
    // pitch counts pixels, not bytes, and may exceed w, whereas the rows read from GL are packed.
    // Only alpha is replaced; the texture keeps its colours.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * pitch + x].SetAlpha(read[size_t(y) * w + x] & 0xFF);
    target.Unlock();
}

void TGLDisplayHandler::DrawCursor() const
{
    TRenderHost* host = TRenderHost::GetInstance();
    if (!mCursor || !host || !host->ShowsDrawnCursor())
        return;
    TPoint mouse = GetMouse();
    TRenderer* renderer = TRenderer::GetInstance();
    // The 2-D section is closed below only when this call opened it, so one already open stays
    // open.
    bool began = renderer->Begin2d();
    TDrawSpec spec;
    // The matrix's third row holds the shift: mouse x 100 with a hot spot of 4 gives 100 - 4 + 1 =
    // 97.
    spec.matrix.m[2][0] = float(mouse.x - mCursorHotSpot.x + 1);
    spec.matrix.m[2][1] = float(mouse.y - mCursorHotSpot.y + 1);
    spec.flags = TDrawSpec::kUseCenter;
    TTextureData* surface = mCursor->GetTextureData();
    // The flag is taken off for this one draw and then restored, since the texture may be used
    // elsewhere too.
    bool simple = surface->Has(TTextureData::kSimple);
    surface->Set(TTextureData::kSimple, false);
    mCursor->DrawSprite(spec);
    surface->Set(TTextureData::kSimple, simple);
    if (began)
        renderer->End2d();
}

void MakeColorArray(TColor32 const* first, unsigned int stride, unsigned int count, std::vector<unsigned char>* out)
{
    out->resize(size_t(count) * 4);
    auto const* bytes = reinterpret_cast<unsigned char const*>(first);
    // The stride is rounded down to whole words: 32 stays 32, while 30 would become 28.
    size_t step = stride & ~3u;
    unsigned char* o = out->data();
    for (unsigned i = 0; i < count; ++i, o += 4) {
        TColor32 c;
        // Copying the bytes avoids reading a colour through a pointer that might not be aligned
        // for it.
        std::memcpy(&c, bytes + i * step, sizeof c);
        o[0] = c.Red();
        o[1] = c.Green();
        o[2] = c.Blue();
        o[3] = c.Alpha();
    }
}
