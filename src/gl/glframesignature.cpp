// The frame's signature: the draws since the last cover of the whole frame, each hashed with the count
// of texture changes made before it, and the draws of the frame the window shows and of the frame the
// buffer held when the drawing began, to compare.
#include "gl/glframesignature.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;
// A frame drawn on for ever without a cover stops keeping its draws and presents whole.
constexpr size_t kMostDraws = 100000;
// The changed parts of a frame are kept apart up to this many; past it the two that lie closest merge.
constexpr size_t kMostParts = 8;

struct TDraw {
    uint64_t hash;
    TRect area;
};

struct TFrame {
    std::vector<TDraw> draws;
    bool overflowed = false;
};

struct TShown {
    bool known = false;
    std::vector<TDraw> draws;
    int letterbox[6] = {};
};

TFrame sFrame;
TShown sShown;
TFrame sRemembered;
uint64_t sTextureChanges = 0;

// 64-bit FNV-1a.
uint64_t Mix(uint64_t hash, void const* bytes, size_t size)
{
    auto const* p = static_cast<unsigned char const*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

TRect Union(TRect const& a, TRect const& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return TRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

int64_t Area(TRect const& r)
{
    return r.Empty() ? 0 : int64_t(r.right - r.left) * (r.bottom - r.top);
}

// Adds a part, merged with every part it overlaps, so that no pixel lies in two parts.
void AddPart(std::vector<TRect>* parts, TRect part)
{
    if (part.Empty())
        return;
    for (size_t i = 0; i < parts->size();) {
        if ((*parts)[i].Overlaps(part)) {
            part = Union(part, (*parts)[i]);
            parts->erase(parts->begin() + std::ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    parts->push_back(part);
}

// Merges the two parts whose bounds add the least area to theirs.
void MergeClosestParts(std::vector<TRect>* parts)
{
    size_t first = 0, second = 1;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < parts->size(); ++i)
        for (size_t j = i + 1; j < parts->size(); ++j) {
            TRect const& a = (*parts)[i];
            TRect const& b = (*parts)[j];
            int64_t added = Area(Union(a, b)) - Area(a) - Area(b);
            if (added < least) {
                least = added;
                first = i;
                second = j;
            }
        }
    TRect merged = Union((*parts)[first], (*parts)[second]);
    parts->erase(parts->begin() + std::ptrdiff_t(second));
    parts->erase(parts->begin() + std::ptrdiff_t(first));
    AddPart(parts, merged);
}

TRect Reach(std::vector<TDraw> const& draws, size_t first, size_t end)
{
    TRect reach;
    for (size_t i = first; i < end; ++i)
        reach = Union(reach, draws[i].area);
    return reach;
}

// Two lists of one length differ only where a draw of either that is not the same at its place can reach:
// elsewhere the same draws touch each pixel in the same order.
std::vector<TRect> PlaceByPlaceDifference(std::vector<TDraw> const& shown, std::vector<TDraw> const& drawn)
{
    std::vector<TRect> parts;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (shown[i].hash != drawn[i].hash) {
            AddPart(&parts, shown[i].area);
            AddPart(&parts, drawn[i].area);
            while (parts.size() > kMostParts)
                MergeClosestParts(&parts);
        }
    return parts;
}

// The draws both lists begin and end with give the same pixels in both frames wherever the draws between
// cannot reach; the draws between, of either list, bound what differs.
TRect HeadAndTailDifference(std::vector<TDraw> const& shown, std::vector<TDraw> const& drawn)
{
    size_t common = std::min(shown.size(), drawn.size());
    size_t head = 0;
    while (head < common && shown[head].hash == drawn[head].hash)
        ++head;
    size_t tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail].hash == drawn[drawn.size() - 1 - tail].hash)
        ++tail;
    return Union(Reach(shown, head, shown.size() - tail), Reach(drawn, head, drawn.size() - tail));
}

// The parts of the frame, none overlapping another, outside which the two lists give the same pixels.
std::vector<TRect> Difference(std::vector<TDraw> const& shown, std::vector<TDraw> const& drawn)
{
    if (shown.size() == drawn.size())
        return PlaceByPlaceDifference(shown, drawn);
    std::vector<TRect> parts;
    AddPart(&parts, HeadAndTailDifference(shown, drawn));
    return parts;
}

std::vector<TRect> Within(std::vector<TRect> parts, TRect const& frame)
{
    for (TRect& part : parts)
        part.Intersect(part, frame);
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](TRect const& part) { return part.Empty(); }), parts.end());
    return parts;
}

bool SameLetterbox(int const (&letterbox)[6])
{
    return std::memcmp(sShown.letterbox, letterbox, sizeof letterbox) == 0;
}

}  // namespace

void GLSignatureDraw(TRect const& area, bool covers)
{
    if (covers) {
        sFrame.draws.clear();
        sFrame.overflowed = false;
    }
    if (sFrame.draws.size() >= kMostDraws)
        sFrame.overflowed = true;
    if (sFrame.overflowed)
        return;
    sFrame.draws.push_back(TDraw{Mix(kHashStart, &sTextureChanges, sizeof sTextureChanges), area});
    GLSignatureAdd(&area, sizeof area);
}

void GLSignatureAdd(void const* bytes, size_t size)
{
    if (!sFrame.overflowed && !sFrame.draws.empty())
        sFrame.draws.back().hash = Mix(sFrame.draws.back().hash, bytes, size);
}

void GLSignatureTexturesChanged()
{
    ++sTextureChanges;
}

void GLSignatureRemember()
{
    sRemembered = sFrame;
}

std::vector<TRect> GLSignatureChangedSinceRemembered(TRect const& frame)
{
    if (sRemembered.overflowed || sFrame.overflowed)
        return {frame};
    return Within(Difference(sRemembered.draws, sFrame.draws), frame);
}

void GLSignatureWindowLost()
{
    sShown.known = false;
}

std::vector<TRect> GLSignatureDamage(int const (&letterbox)[6], TRect const& frame)
{
    std::vector<TRect> damage{frame};
    if (sShown.known && SameLetterbox(letterbox) && !sFrame.overflowed)
        damage = Within(Difference(sShown.draws, sFrame.draws), frame);
    sShown.known = !sFrame.overflowed;
    sShown.draws = sFrame.draws;
    std::memcpy(sShown.letterbox, letterbox, sizeof letterbox);
    return damage;
}
