// Tests for vectors, matrices, rectangles and colours.
#include "core/color.h"
#include "core/mat.h"
#include "core/rect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Takes the expected entries row by row with the translation in the last four, and allows for
// rounding in the sines and cosines.
void expectMat(TMat4 const& m, float const (&expected)[16]) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.data()[i], expected[i], 1e-5f) << "entry " << i;
}

TEST(Vectors, Conversions) {
    // Dropping w does not divide by it: (1, 2, 3, 4) becomes (1, 2, 3).
    TVec3 const v3(TVec4(1, 2, 3, 4));
    EXPECT_EQ(v3.x, 1);
    EXPECT_EQ(v3.y, 2);
    EXPECT_EQ(v3.z, 3);
    TVec4 const v4(TVec3(1, 2, 3), 1);
    EXPECT_EQ(v4.w, 1);
    TVec3 const from2(TVec2(5, 6), 7);
    EXPECT_EQ(from2.z, 7);
    TVec2 sum = TVec2(1, 2) + TVec2(3, 4);
    sum += -TVec2(1, 1);
    EXPECT_EQ(sum.x, 3);
    EXPECT_EQ(sum.y, 5);
    EXPECT_EQ((-TVec3(1, -2, 3)).y, 2);
}

TEST(Mat3, RotateAndScale) {
    TMat3 rot;
    rot.Rotate(kPi / 2);
    // Points are row vectors on the left of the matrix. A positive quarter turn takes the x axis
    // to the y axis.
    TVec2 const p = TVec2(1, 0) * rot;
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);

    TMat3 m(1, 0, 0, 0, 1, 0, 7, -3, 1);
    // Scales the upper 2x2 part and leaves the translation row alone, so (1, 1) goes to (2 + 7, 2
    // - 3) = (9, -1).
    m.Scale(2);
    EXPECT_EQ(m.m[0][0], 2);
    EXPECT_EQ(m.m[1][1], 2);
    EXPECT_EQ(m.m[2][0], 7);
    EXPECT_EQ(m.m[2][1], -3);
    TVec2 const q = TVec2(1, 1) * m;
    EXPECT_EQ(q.x, 9);
    EXPECT_EQ(q.y, -1);
}

TEST(Mat3, Multiply2x2KeepsTranslationOfFirst) {
    TMat3 const a(1, 2, 9, 3, 4, 9, 5, 6, 7);
    TMat3 const b(2, 0, 8, 0, 3, 8, 8, 8, 8);
    TMat3 const r = Multiply2x2(a, b);
    // The upper part is the 2x2 product, for example 1 * 0 + 2 * 3 = 6 in the first row. The last
    // row comes from a, the last column above it is cleared, and none of the 8s in b may show
    // through.
    float const expected[3][3] = {{2, 6, 0}, {6, 12, 0}, {5, 6, 7}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(r.m[i][j], expected[i][j]) << i << j;
}

TEST(Mat4, RotateYOnIdentity) {
    float const a = 0.3f;
    TMat4 m;
    m.RotateY(a);
    float const c = std::cos(a), s = std::sin(a);
    expectMat(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

TEST(Mat4, ProductsAndPoints) {
    TMat4 translate(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    TMat4 scale;
    scale.Scale(2, 3, 4);
    // The left factor acts first: (1, 1, 1) is scaled to (2, 3, 4) and then moved to (12, 23, 34).
    TVec3 const p = TVec3(1, 1, 1) * (scale * translate);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 23);
    EXPECT_EQ(p.z, 34);
    // With w = 0 the vector is a direction, so the translation row adds nothing.
    TVec4 const h = TVec4(1, 1, 1, 0) * translate;
    EXPECT_EQ(h.x, 1);
    EXPECT_EQ(h.w, 0);
    // Unlike TMat3::Scale, this scales the translation as well: 10, 20, 30 become 20, 40, 60.
    translate.Scale(2, 2, 2);
    expectMat(translate, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 20, 40, 60, 1});
}

TEST(Mat4, OffsetPerspective) {
    TMat4 m;
    m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(1, 0));
    EXPECT_NEAR(m.m[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(m.m[1][1], 1, 1e-6f);
    // The offset goes into the row multiplied by z. As w equals z here, the division by w turns it
    // into a constant shift of the picture at any depth.
    EXPECT_EQ(m.m[2][0], -10000);
    EXPECT_EQ(m.m[2][1], 0);
    EXPECT_NEAR(m.m[2][2], 1.01f, 1e-6f);
    EXPECT_EQ(m.m[2][3], 1);
    EXPECT_NEAR(m.m[3][2], -1.01f, 1e-6f);
    EXPECT_EQ(m.m[3][3], 0);
    m.OffsetPerspective(1, 101, kPi / 2, 2, TVec2(0.5f, -0.5f));
    EXPECT_EQ(m.m[2][0], 1);
    EXPECT_EQ(m.m[2][1], -1);
    // Depth runs from 0 at near to 1 at far.
    TVec4 const atNear = TVec4(0, 0, 1, 1) * m;
    TVec4 const atFar = TVec4(0, 0, 101, 1) * m;
    // At z = 1 the sum is 1.01 - 1.01 = 0; at z = 101 it is 102.01 - 1.01 = 101, and dividing by w
    // = 101 gives 1.
    EXPECT_NEAR(atNear.z / atNear.w, 0, 1e-5f);
    EXPECT_NEAR(atFar.z / atFar.w, 1, 1e-5f);
}

TEST(Rect, IntersectIsNotNormalised) {
    TRect r;
    r.Intersect(TRect(0, 0, 10, 10), TRect(20, 20, 30, 30));
    // Takes the larger left and top and the smaller right and bottom: max(0, 20) = 20 and min(10,
    // 30) = 10. Rectangles that do not meet thus give right < left, and callers must expect that.
    EXPECT_EQ(r, TRect(20, 20, 10, 10));
    r.Intersect(TRect(-5, 0, 10, 10), TRect(-10, 5, 3, 30));
    EXPECT_EQ(r, TRect(-5, 5, 3, 10));
}

TEST(Color32, PackingAndConversion) {
    TColor32 const packed(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(packed.Word(), 0x44112233u);
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(&packed);
    // Blue is the lowest byte of the word and comes first in memory, which holds on little-endian
    // machines.
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[3], 0x44);
    TColor32 changed(0x80ffeeddu);
    changed.SetAlpha(0x12);
    EXPECT_EQ(changed.Word(), 0x12ffeeddu);
    EXPECT_EQ(TColor32().Word(), 0u);

    struct Case {
        TColor in;
        uint32_t word;
    };
    // Channels are limited to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127
    // (0x7f) and 0.999 gives 254 (0xfe). NaN becomes 0.
    Case const cases[] = {
        {TColor(1, 0.5f, 0, 1), 0xffff7f00u},
        {TColor(2, -1, 0, 1), 0xffff0000u},
        {TColor(NAN, 0.999f, 1.0f / 255, 0), 0x0000fe01u},
    };
    for (Case const& c : cases) EXPECT_EQ(TColor32(c.in).Word(), c.word);
    TColor32 const c(TColor(1, 0.5f, 0, 1));
    EXPECT_EQ(c.Alpha(), 255);
    EXPECT_EQ(c.Red(), 255);
    EXPECT_EQ(c.Green(), 127);
    EXPECT_EQ(c.Blue(), 0);
}

}  // namespace
