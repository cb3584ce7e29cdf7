// Draws held back until the frame ends: the frame buffer keeps the last frame's pixels, so only the part
// of it that the frame's draws can change is drawn again, each held draw issued clipped to that part.
#include "gl/gldisplayhandler.h"

#include "gl/glframe.h"
#include "gl/glfunctions.h"

#include <algorithm>

void TGLDisplayHandler::IssueHeldDraws()
{
    if (mTheHandler && mTheHandler->mHolding)
        mTheHandler->IssueHeld({mTheHandler->DisplayRect()});
}

// Flat 2-D draws into the frame read only the state a held draw keeps; anything else is drawn at once.
bool TGLDisplayHandler::CanHold(TVertexSet const& set) const
{
    uint32_t type = set.GetType();
    bool flat = type == TVertexSet::kTransformedLit || type == TVertexSet::kPreScaledTransformedLit;
    return flat && !mRenderTarget && GLFrameIsDrawTarget() && !m3dMatrices && !mDepthTest &&
           TRenderer::GetInstance()->In2d() && glIsEnabled(GL_SCISSOR_TEST) && !glIsEnabled(GL_DEPTH_TEST) &&
           !glIsEnabled(GL_CULL_FACE);
}

// The handler state a draw reads, without its vertices.
THeldDraw TGLDisplayHandler::HeldState() const
{
    THeldDraw state;
    state.viewport = mViewport;
    state.clip = mClipRect;
    state.blend = mBlendMode;
    state.filtering = mFilteringMode;
    state.wrapS = mWrapS;
    state.wrapT = mWrapT;
    state.worldView = mWorldView;
    state.surface = mSurface;
    return state;
}

void TGLDisplayHandler::TakeState(THeldDraw const& state)
{
    mViewport = state.viewport;
    mClipRect = state.clip;
    mBlendMode = state.blend;
    mFilteringMode = state.filtering;
    mWrapS = state.wrapS;
    mWrapT = state.wrapT;
    mWorldView = state.worldView;
    mSurface = state.surface;
}

void TGLDisplayHandler::Hold(TRenderer::EDrawType type, TVertexSet const& set, unsigned short const* indices,
                             int count, bool overwrites)
{
    THeldDraw draw = HeldState();
    draw.overwrites = overwrites;
    draw.area = DrawArea(set, indices != nullptr);
    draw.type = type;
    draw.vertexType = set.GetType();
    draw.vertexCount = set.GetCount();
    if (draw.vertexType == TVertexSet::kPreScaledTransformedLit) {
        auto const* first = static_cast<TPreScaledTransformedLitVert const*>(set.GetVertices());
        draw.firstVertex = mHeldPreScaled.size();
        mHeldPreScaled.insert(mHeldPreScaled.end(), first, first + set.GetCount());
    } else {
        auto const* first = static_cast<TTransformedLitVert const*>(set.GetVertices());
        draw.firstVertex = mHeldVertices.size();
        mHeldVertices.insert(mHeldVertices.end(), first, first + set.GetCount());
    }
    draw.indexed = indices != nullptr;
    if (indices) {
        draw.firstIndex = mHeldIndices.size();
        draw.indexCount = count;
        mHeldIndices.insert(mHeldIndices.end(), indices, indices + count);
    }
    mHeld.push_back(draw);
}

void TGLDisplayHandler::HoldClear(TRect const& area, TColor const& color)
{
    THeldDraw clear;
    clear.clear = true;
    clear.area = area;
    clear.color = color;
    mHeld.push_back(clear);
}

// Issues the held draws into the parts and lets them go; the handler's state and GL's are as they were
// before.
void TGLDisplayHandler::IssueHeld(std::vector<TRect> const& parts)
{
    mHolding = false;
    if (!mHeld.empty() && !parts.empty()) {
        THeldDraw current = HeldState();
        std::vector<TGLViewport> viewports = mViewportStack;
        bool projectionDirty = mProjectionDirty;
        glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        IssueHeldInto(parts);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        mViewportStack = std::move(viewports);
        TakeState(current);
        mProjectionDirty = projectionDirty;
    }
    mHeld.clear();
    mHeldVertices.clear();
    mHeldPreScaled.clear();
    mHeldIndices.clear();
}

// For each part, the held draws that reach it in their order, each with its own state, clipped to the part.
void TGLDisplayHandler::IssueHeldInto(std::vector<TRect> const& parts)
{
    mIssuingHeld = true;
    for (TRect const& part : parts) {
        mIssueLimit = part;
        for (THeldDraw const& draw : mHeld)
            if (draw.area.Overlaps(part))
                draw.clear ? IssueClear(draw.area, draw.color) : IssueHeldDraw(draw);
    }
    mIssuingHeld = false;
}

void TGLDisplayHandler::IssueHeldDraw(THeldDraw const& draw)
{
    TakeState(draw);
    TGLViewport const& v = draw.viewport;
    SetViewport(v.x, v.y, v.x + v.width, v.y + v.height);
    SetClipRectangle(draw.clip);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(mWorldView.data());
    unsigned short const* indices = draw.indexed ? mHeldIndices.data() + draw.firstIndex : nullptr;
    if (draw.vertexType == TVertexSet::kPreScaledTransformedLit) {
        TVertexSet set(mHeldPreScaled.data() + draw.firstVertex, draw.vertexCount);
        IssueDraw(draw.type, set, indices, draw.indexCount, draw.overwrites);
    } else {
        TVertexSet set(mHeldVertices.data() + draw.firstVertex, draw.vertexCount);
        IssueDraw(draw.type, set, indices, draw.indexCount, draw.overwrites);
    }
}
