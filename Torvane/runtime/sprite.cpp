// Sprites and free quads: texture rectangles queued on the quad batch in design units.
#include <cmath>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "graphics/texture.h"

namespace {

constexpr float kDepth = 0.5f;

// A source rectangle in texture pixels on the piece of a picture that holds it.
struct Source {
    CTVTexture const* piece = nullptr;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Null when no piece of a linked picture holds the rectangle's top-left corner.
bool FindSource(CTVTexture const& t, TRect const& src, Source& out)
{
    out.left = float(int(float(src.left) * t.scale.x));
    out.top = float(int(float(src.top) * t.scale.y));
    out.right = float(int(float(src.right) * t.scale.x));
    out.bottom = float(int(float(src.bottom) * t.scale.y));
    out.piece = &t;
    if (!t.next)
        return true;
    // The first piece in chain order whose right and bottom edges lie beyond the corner wins, so
    // the order of the chain matters. Only the top-left corner is tested: a rectangle running over
    // into the next piece is still read from this piece's page.
    for (CTVTexture const* p = &t; p; p = p->next.get()) {
        if (src.left < p->rightEdge && src.top < p->bottomEdge) {
            const float pageWidth = p->texture ? float(p->texture->GetWidth()) : 0.0f;
            const float pageHeight = p->texture ? float(p->texture->GetHeight()) : 0.0f;
            // Moves the rectangle from the joined picture to the page: the piece's place on the
            // page less its place in the picture. With a page 1024 wide, p->left 0.25 and xOffset
            // 100, dx is 256 - 100 = 156, so source column 110 is read at 266.
            const float dx = float(int(pageWidth * p->left)) - float(p->xOffset);
            const float dy = float(int(pageHeight * p->top)) - float(p->yOffset);
            out.left += dx;
            out.right += dx;
            out.top += dy;
            out.bottom += dy;
            out.piece = p;
            return true;
        }
    }
    return false;
}

// A shared handle to the piece, for the texture change.
std::shared_ptr<CTVTexture> PieceHandle(std::shared_ptr<CTVTexture> const& t, CTVTexture const* piece)
{
    // FindSource yields a bare pointer into the chain; matching it by address recovers the handle
    // that shares ownership of the same piece.
    for (std::shared_ptr<CTVTexture> p = t; p; p = p->next)
        if (p.get() == piece)
            return p;
    return t;
}

struct TexCoords {
    float uL, vT, uR, vB;
};

// Turns texture pixels into fractions of the internal size. The inset pulls each edge in by half a
// texel so that linear filtering does not blend in neighbouring pixels: columns 64 to 128 of 256
// become 64.5/256 to 127.5/256. A zero size gives zeros instead of a division by zero.
TexCoords Coordinates(Source const& s, bool inset)
{
    const float iw = float(s.piece->internalWidth), ih = float(s.piece->internalHeight);
    const float pad = inset ? 0.5f : 0.0f;
    if (iw == 0 || ih == 0)
        return TexCoords{0, 0, 0, 0};
    return TexCoords{(s.left + pad) / iw, (s.top + pad) / ih, (s.right - pad) / iw, (s.bottom - pad) / ih};
}

void SetVertex(TTransformedLitVert* v, float x, float y, TColor32 colour, float u, float t)
{
    v->position = TVec3(x, y, kDepth);
    v->rhw = 0.5f;
    v->diffuse = colour;
    v->uv = TVec2(u, t);
}

}  // namespace

void DrawSprite(TRect const& dst, TColor const& colour)
{
    ChangeTexture(nullptr);
    CTVQuad q;
    GetNextQuad(q);
    // The offset loses its fraction here, which keeps sprite edges on whole units; DrawQuad adds
    // it unrounded.
    const int ox = int(GetXOffset()), oy = int(GetYOffset());
    const float l = float(dst.left + ox), t = float(dst.top + oy);
    const float r = float(dst.right + ox), b = float(dst.bottom + oy);
    const TColor32 c(colour);
    SetVertex(q.v[0], l, t, c, 0, 0);
    SetVertex(q.v[1], l, b, c, 0, 0);
    SetVertex(q.v[2], r, b, c, 0, 0);
    SetVertex(q.v[3], r, t, c, 0, 0);
}

void DrawSprite(std::shared_ptr<CTVTexture> t, TRect const& src, TRect const& dst, TColor const& colour,
                float angle, bool flipX, bool flipY)
{
    if (!t) {
        DrawSprite(dst, colour);
        return;
    }
    Source s;
    if (!FindSource(*t, src, s))
        return;
    // Unrotated and at its own size, a source pixel covers one design unit, so point filtering
    // needs no inset. In the other cases linear filtering and the inset go together.
    const bool exact = src.right - src.left == dst.right - dst.left &&
                       src.bottom - src.top == dst.bottom - dst.top && angle == 0;
    ChangeFiltering(exact ? TRenderer::kFilterPoint : TRenderer::kFilterLinear);
    ChangeTexture(PieceHandle(t, s.piece));
    CTVQuad q;
    GetNextQuad(q);

    const int ox = int(GetXOffset()), oy = int(GetYOffset());
    const int L = dst.left + ox, T = dst.top + oy, R = dst.right + ox, B = dst.bottom + oy;
    float x[4], y[4];
    if (angle == 0) {
        x[0] = float(L), y[0] = float(T);
        x[1] = float(L), y[1] = float(B);
        x[2] = float(R), y[2] = float(B);
        x[3] = float(R), y[3] = float(T);
    } else {
        // Degrees to radians, less the quarter turn that the corner formulas assume: at angle 0,
        // sn is -1 and cs is 0, which gives the plain corners. Positive angles turn clockwise: at
        // 90, a 40 x 20 rectangle centred on (100, 100) has its top-left corner at (110, 80).
        const float a = angle * 0.017453292f - 1.5707964f;
        const float cx = float(L + R) * 0.5f, cy = float(T + B) * 0.5f;
        const float hx = float(R - L) * 0.5f, hy = float(B - T) * 0.5f;
        const float cs = std::cos(a), sn = std::sin(a);
        x[0] = cx + hx * sn + hy * cs, y[0] = cy + hy * sn - hx * cs;
        x[1] = cx + hx * sn - hy * cs, y[1] = cy - hy * sn - hx * cs;
        x[2] = cx - hx * sn - hy * cs, y[2] = cy - hy * sn + hx * cs;
        x[3] = cx - hx * sn + hy * cs, y[3] = cy + hy * sn + hx * cs;
    }
    // The flips below swap finished coordinates, so the picture is mirrored within unchanged
    // corners and the inset still points inwards.
    TexCoords uv = Coordinates(s, !exact);
    if (flipX)
        std::swap(uv.uL, uv.uR);
    if (flipY)
        std::swap(uv.vT, uv.vB);
    const TColor32 c(colour);
    SetVertex(q.v[0], x[0], y[0], c, uv.uL, uv.vT);
    SetVertex(q.v[1], x[1], y[1], c, uv.uL, uv.vB);
    SetVertex(q.v[2], x[2], y[2], c, uv.uR, uv.vB);
    SetVertex(q.v[3], x[3], y[3], c, uv.uR, uv.vT);
}

void DrawSprite(std::shared_ptr<CTVTexture> t, TRect const& dst, TColor const& colour, float angle,
                bool flipX, bool flipY)
{
    // Read before t is moved from in the next statement; a null t gets an empty source and ends up
    // in the plain colour overload.
    const TRect src(0, 0, t ? int(t->GetWidth()) : 0, t ? int(t->GetHeight()) : 0);
    DrawSprite(std::move(t), src, dst, colour, angle, flipX, flipY);
}

void DrawQuad(TRect const& src, TVec2 const& p0, TVec2 const& p1, TVec2 const& p2, TVec2 const& p3,
              TColor const& colour, std::shared_ptr<CTVTexture> t, UV_Spin s)
{
    Source source;
    TexCoords uv{0, 0, 0, 0};
    std::shared_ptr<CTVTexture> piece;
    if (t) {
        if (!FindSource(*t, src, source))
            return;
        uv = Coordinates(source, true);
        piece = PieceHandle(t, source.piece);
    }
    ChangeTexture(piece);
    ChangeFiltering(TRenderer::kFilterLinear);
    CTVQuad q;
    GetNextQuad(q);
    const float ox = GetXOffset(), oy = GetYOffset();
    const TColor32 c(colour);
    SetVertex(q.v[0], p0.x + ox, p0.y + oy, c, uv.uL, uv.vT);
    // p0 and p2 take the source's top-left and bottom-right for either spin. Spin 0 expects the
    // points as top-left, top-right, bottom-right, bottom-left; other values expect top-left,
    // bottom-left, bottom-right, top-right.
    if (s == 0) {
        SetVertex(q.v[1], p1.x + ox, p1.y + oy, c, uv.uR, uv.vT);
        SetVertex(q.v[3], p3.x + ox, p3.y + oy, c, uv.uL, uv.vB);
    } else {
        SetVertex(q.v[1], p1.x + ox, p1.y + oy, c, uv.uL, uv.vB);
        SetVertex(q.v[3], p3.x + ox, p3.y + oy, c, uv.uR, uv.vT);
    }
    SetVertex(q.v[2], p2.x + ox, p2.y + oy, c, uv.uR, uv.vB);
}
