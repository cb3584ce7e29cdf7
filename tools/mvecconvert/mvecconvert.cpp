// Converts the glyphs of an outline font (through FreeType) into an MVC4 vector font, written as a
// ".mvec" file or as a C++ source file holding the bytes under a given name.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stored units are 1/128 of a font unit; the capital "W" rises this far above the baseline.
const double kWAscentStored = 137.234375 * 128;

// The code ranges of the built-in font.
const std::pair<uint32_t, uint32_t> kRanges[] = {
    {32, 126}, {161, 255}, {710, 710}, {732, 732}, {8206, 8231},
    {8234, 8303}, {8352, 8399}, {8448, 8579},
};

// Opcodes of a glyph program, each followed by its operands: one byte for kFillFirst, one point
// for kMove and kLine, a control point and an end point for kCurve, none for kEnd. A point takes 4
// bytes, so SplitContours and FlattenContour step by 5 or 9 bytes; a changed operand must be
// changed there too.
enum Opcode : uint8_t { kFillFirst = 2, kMove = 4, kLine = 5, kCurve = 6, kEnd = 8 };

// A position in stored units. Equality is tested after rounding, which is how the writer finds
// segments that have shrunk to nothing.
struct Point {
    int16_t x, y;
    bool operator==(Point const& o) const { return x == o.x && y == o.y; }
};

// The box and advance are in stored units with y growing downward, so minY is the top edge. They
// stay zero for a character the font lacks.
struct Glyph {
    uint32_t code = 0;
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    std::vector<uint8_t> program;
};

// Builds one glyph program while FreeType walks the outline (font units, y up).
struct ProgramWriter {
    // Font units to stored units, applied by Convert alone; PolygonProgram leaves it at 1 because
    // its points are already scaled.
    double scale = 1;
    std::vector<uint8_t> bytes;
    // The last point written, already rounded; start is where the current contour began.
    Point pen{0, 0};
    Point start{0, 0};
    bool open = false;

    // Flips y, since FreeType counts upward and the stored format downward: at scale 2, (10, 30)
    // becomes (20, -60). The scaled values must fit 16 bits.
    Point Convert(FT_Vector const* v) const
    {
        return Point{int16_t(std::lround(v->x * scale)), int16_t(std::lround(-v->y * scale))};
    }
    // Low byte first, in two's complement: -2 is stored as FE FF.
    void Put(Point p)
    {
        bytes.push_back(uint8_t(p.x & 0xFF));
        bytes.push_back(uint8_t((p.x >> 8) & 0xFF));
        bytes.push_back(uint8_t(p.y & 0xFF));
        bytes.push_back(uint8_t((p.y >> 8) & 0xFF));
    }
    // Draws the closing line unless the pen is already back at the start. With no open contour it
    // writes nothing, so Move can call it before the first contour as well.
    void Close()
    {
        if (open && !(pen == start)) {
            bytes.push_back(kLine);
            Put(start);
        }
        pen = start;
        open = false;
    }
    void Move(Point p)
    {
        Close();
        bytes.push_back(kMove);
        Put(p);
        pen = start = p;
        open = true;
    }
    void Line(Point p)
    {
        // Rounding can collapse a short segment to a single point, which would add bytes but no
        // shape.
        if (p == pen)
            return;
        bytes.push_back(kLine);
        Put(p);
        pen = p;
    }
    void Curve(Point c, Point p)
    {
        // A curve that returns to the pen through a distant control point still has a shape, so
        // both points must match before it is dropped.
        if (p == pen && c == pen)
            return;
        bytes.push_back(kCurve);
        Put(c);
        Put(p);
        pen = p;
    }
};

// FreeType hands the writer back through the user pointer; returning 0 lets the walk go on. The
// other callbacks work the same way.
int MoveTo(FT_Vector const* to, void* user)
{
    auto* w = static_cast<ProgramWriter*>(user);
    w->Move(w->Convert(to));
    return 0;
}

int LineTo(FT_Vector const* to, void* user)
{
    auto* w = static_cast<ProgramWriter*>(user);
    w->Line(w->Convert(to));
    return 0;
}

// A conic segment is a quadratic curve, just what kCurve stores, so it needs no approximation.
int ConicTo(FT_Vector const* control, FT_Vector const* to, void* user)
{
    auto* w = static_cast<ProgramWriter*>(user);
    w->Curve(w->Convert(control), w->Convert(to));
    return 0;
}

// TrueType outlines hold no cubic curves; one is approximated by a quadratic through its midpoint control.
int CubicTo(FT_Vector const* c1, FT_Vector const* c2, FT_Vector const* to, void* user)
{
    auto* w = static_cast<ProgramWriter*>(user);
    FT_Vector mid{(3 * (c1->x + c2->x) - w->pen.x - to->x) / 4, (3 * (c1->y + c2->y) - w->pen.y - to->y) / 4};
    w->Curve(w->Convert(&mid), w->Convert(to));
    return 0;
}

// A closed contour flattened to points, in stored units (y down); the last point repeats the first.
using Polygon = std::vector<std::pair<double, double>>;

// Expects i at a kMove and leaves it at the next kMove or at the end of the bytes. The closing
// line written by ProgramWriter is what makes the last point repeat the first.
Polygon FlattenContour(std::vector<uint8_t> const& bytes, size_t& i)
{
    // The cast to int16_t restores the sign that the two separate bytes lost.
    auto read = [&](size_t at) { return double(int16_t(bytes[at] | (bytes[at + 1] << 8))); };
    double px = read(i + 1), py = read(i + 3);
    Polygon polygon{{px, py}};
    for (i += 5; i < bytes.size() && bytes[i] != kMove;) {
        if (bytes[i] == kLine) {
            px = read(i + 1), py = read(i + 3);
            polygon.push_back({px, py});
            i += 5;
        } else {
            double cx = read(i + 1), cy = read(i + 3), x = read(i + 5), y = read(i + 7);
            // Eight chords per curve. The weights at k = 4 are 0.25, 0.5 and 0.25, and k = 8 lands
            // exactly on the end point, so the next segment joins without a gap.
            for (int k = 1; k <= 8; ++k) {
                double t = k / 8.0, u = 1 - t;
                polygon.push_back({u * u * px + 2 * u * t * cx + t * t * x, u * u * py + 2 * u * t * cy + t * t * y});
            }
            px = x, py = y;
            i += 9;
        }
    }
    return polygon;
}

// Splits the writer's output (moves, lines and curves only) into one byte run per contour.
std::vector<std::vector<uint8_t>> SplitContours(std::vector<uint8_t> const& bytes)
{
    std::vector<std::vector<uint8_t>> contours;
    for (size_t i = 0; i < bytes.size();) {
        // The first opcode must be a move, because the append below needs a contour to add to.
        if (bytes[i] == kMove)
            contours.emplace_back();
        size_t size = bytes[i] == kCurve ? 9 : 5;
        contours.back().insert(contours.back().end(), bytes.begin() + long(i), bytes.begin() + long(i + size));
        i += size;
    }
    return contours;
}

// True when a point lies inside more than one of the polygons (by scan lines every 1/16 unit).
bool Overlaps(std::vector<Polygon> const& polygons)
{
    // Without any points top stays above bottom, so no scan line runs and the answer is false.
    double top = 1e9, bottom = -1e9;
    for (Polygon const& p : polygons)
        for (auto const& point : p)
            top = std::fmin(top, point.second), bottom = std::fmax(bottom, point.second);
    // With a whole-number top, the quarter keeps scan lines off points with whole-number y: a top
    // of -100 gives -95.75, then -87.75.
    for (double y = top + 4.25; y < bottom; y += 8) {
        std::vector<std::pair<double, int>> crossings;
        for (Polygon const& c : polygons) {
            for (size_t i = 0; i + 1 < c.size(); ++i) {
                double x0 = c[i].first, y0 = c[i].second, x1 = c[i + 1].first, y1 = c[i + 1].second;
                // Counting one end as inclusive makes a vertex on the line count once for two
                // edges passing through it, and skips level edges, which would divide by zero.
                if ((y0 <= y) != (y1 <= y))
                    crossings.push_back({x0 + (y - y0) / (y1 - y0) * (x1 - x0), y1 > y0 ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            // A hole drawn against its outer contour brings the sum to 0, not 2, so it is no
            // overlap. Spans up to one stored unit wide are ignored, which tolerates slivers from
            // rounding and flattening.
            if (std::abs(winding) > 1 && crossings[i + 1].first - crossings[i].first > 1)
                return true;
        }
    }
    return false;
}

// Shoelace sum over the edges, relying on the repeated last point. The absolute value makes
// drawing direction irrelevant: (0,0), (4,0), (0,3) gives 6 either way round.
double Area(Polygon const& p)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        sum += p[i].first * p[i + 1].second - p[i + 1].first * p[i].second;
    return std::fabs(sum / 2);
}

// Keeps the part of a polygon on one side of the line y = limit (below it when `below`).
Polygon ClipToHalfPlane(Polygon const& p, double limit, bool below)
{
    // Because y grows downward, "below" means a larger y. Points on the line itself are kept.
    auto inside = [&](std::pair<double, double> const& q) { return below ? q.second >= limit : q.second <= limit; };
    Polygon out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        auto a = p[i], b = p[i + 1];
        if (inside(a))
            out.push_back(a);
        // The edge crosses the line, so its ends differ in y and the division is defined. From (0,
        // 0) to (20, 10) with limit 4, t is 0.4 and the new point is (8, 4).
        if (inside(a) != inside(b)) {
            double t = (limit - a.second) / (b.second - a.second);
            out.push_back({a.first + t * (b.first - a.first), limit});
        }
    }
    // Restores the repeated first point that Area, Overlaps and a further clip depend on; a
    // polygon cut away entirely stays empty.
    if (!out.empty())
        out.push_back(out.front());
    return out;
}

// Turns a flattened contour back into bytes, with lines only. An empty polygon gives no bytes, so
// a contour that was cut away disappears from the outline.
std::vector<uint8_t> PolygonProgram(Polygon const& p)
{
    ProgramWriter writer;
    for (size_t i = 0; i < p.size(); ++i) {
        Point point{int16_t(std::lround(p[i].first)), int16_t(std::lround(p[i].second))};
        if (i == 0)
            writer.Move(point);
        else
            writer.Line(point);
    }
    writer.Close();
    return writer.bytes;
}

// Even-odd fill punches holes where contours overlap (a cedilla into its letter): a smaller contour
// that overlaps a larger one is flattened and cut back to the far side of the larger one's extent.
bool SeparateContours(std::vector<uint8_t>& outline)
{
    std::vector<std::vector<uint8_t>> contours = SplitContours(outline);
    std::vector<Polygon> polygons;
    for (auto const& c : contours) {
        size_t i = 0;
        polygons.push_back(FlattenContour(c, i));
    }
    // The common case returns with the outline untouched, so its curves survive; only a contour
    // that is cut gets flattened.
    if (!Overlaps(polygons))
        return true;
    for (size_t small = 0; small < polygons.size(); ++small) {
        for (size_t large = 0; large < polygons.size(); ++large) {
            // Just the smaller of a pair is cut, so two contours of equal area are left as they
            // are and fail the final check if they overlap.
            if (small == large || Area(polygons[small]) >= Area(polygons[large]) ||
                !Overlaps({polygons[small], polygons[large]}))
                continue;
            double top = 1e9, bottom = -1e9, centre = 0;
            for (auto const& q : polygons[large])
                top = std::fmin(top, q.second), bottom = std::fmax(bottom, q.second);
            for (auto const& q : polygons[small])
                centre += q.second / double(polygons[small].size());
            // The mean y of the smaller contour decides which side of the larger one it keeps. If
            // the larger spans -1000..0 and the mean is 50, the part from y = 1 downward remains.
            bool below = centre > (top + bottom) / 2;
            // Stored back at once, so later pairs and the final check see the cut shape.
            polygons[small] = ClipToHalfPlane(polygons[small], below ? bottom + 1 : top - 1, below);
            contours[small] = PolygonProgram(polygons[small]);
        }
    }
    outline.clear();
    for (auto const& c : contours)
        outline.insert(outline.end(), c.begin(), c.end());
    // Cutting may not resolve each overlap, and what is left makes ConvertGlyph fail.
    return !Overlaps(polygons);
}

// Saturates instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(double v)
{
    return int16_t(std::fmax(-32768.0, std::fmin(32767.0, std::round(v))));
}

bool ConvertGlyph(FT_Face face, double scale, uint32_t code, Glyph& glyph)
{
    glyph.code = code;
    glyph.program = {kFillFirst, 1};
    FT_UInt index = FT_Get_Char_Index(face, code);
    // A character missing from the font still succeeds, with an empty program, so the table keeps
    // an entry for each code in kRanges.
    if (index == 0) {
        glyph.program.push_back(kEnd);
        return true;
    }
    // Unscaled loading yields font units, which the caller's scale expects. The outline lives in
    // the face's one glyph slot, so it must be read before the next load.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline* outline = &face->glyph->outline;
    ProgramWriter writer;
    writer.scale = scale;
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(outline, &funcs, &writer) != 0)
        return false;
    // FreeType does not announce the end of a contour, so the last one is closed here.
    writer.Close();
    if (!SeparateContours(writer.bytes)) {
        std::fprintf(stderr, "mvecconvert: glyph %u has overlapping contours\n", code);
        return false;
    }
    glyph.program.insert(glyph.program.end(), writer.bytes.begin(), writer.bytes.end());
    glyph.program.push_back(kEnd);
    glyph.advance = Clamp16(face->glyph->metrics.horiAdvance * scale);
    // A blank such as the space has an advance but no points, and keeps its zero box.
    if (outline->n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_BBox(outline, &box);
        glyph.minX = Clamp16(std::floor(box.xMin * scale));
        glyph.maxX = Clamp16(std::ceil(box.xMax * scale));
        // Flipping y swaps the edges: with yMax 10, yMin -2 and scale 100, minY is -1000 and maxY
        // 200. Floor and ceil round outward so the box still covers the shape.
        glyph.minY = Clamp16(std::floor(-box.yMax * scale));
        glyph.maxY = Clamp16(std::ceil(-box.yMin * scale));
    }
    return true;
}

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes a 12-byte header, one 18-byte record per glyph (code 4, five metrics 10, offset 4), then
// the programs in the same order. Offsets count from the start of the file: for two glyphs whose
// first program has 3 bytes they are 48 and 51. The glyph count is stored in 16 bits.
std::vector<uint8_t> BuildFile(std::vector<Glyph> const& glyphs)
{
    std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
    Put16(out, uint32_t(glyphs.size()));
    out.resize(12, 0);
    uint32_t offset = uint32_t(12 + 18 * glyphs.size());
    for (Glyph const& g : glyphs) {
        Put32(out, g.code);
        for (int16_t v : {g.minX, g.maxX, g.minY, g.maxY, g.advance})
            Put16(out, uint16_t(v));
        Put32(out, offset);
        offset += uint32_t(g.program.size());
    }
    for (Glyph const& g : glyphs)
        out.insert(out.end(), g.program.begin(), g.program.end());
    return out;
}

bool WriteSource(char const* path, char const* name, std::vector<uint8_t> const& bytes)
{
    FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    std::fprintf(f, "// Generated by mvecconvert: an MVC4 vector font.\n#include <cstddef>\n\n");
    // A namespace-scope const is local to its source file in C++; declaring it extern first lets
    // other files link to it. The name is pasted in unchanged, so it must be a valid identifier.
    std::fprintf(f, "extern unsigned char const %s[];\nextern std::size_t const %sSize;\n\n", name, name);
    std::fprintf(f, "unsigned char const %s[] = {", name);
    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(f, "%s%u,", i % 24 == 0 ? "\n    " : "", bytes[i]);
    std::fprintf(f, "\n};\nstd::size_t const %sSize = %zu;\n", name, bytes.size());
    return std::fclose(f) == 0;
}

bool WriteBinary(char const* path, std::vector<uint8_t> const& bytes)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test, so the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

} // namespace

// Scales the font by its "W", converts the codes of kRanges in ascending order, and writes the
// result only once all of them have succeeded. Exit status 2 means wrong usage, 1 a failure.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mvecconvert font.ttf out.mvec | mvecconvert font.ttf out.cpp symbol\n");
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "mvecconvert: cannot open %s\n", argv[1]);
        return 1;
    }
    FT_UInt w = FT_Get_Char_Index(face, 'W');
    if (w == 0 || FT_Load_Glyph(face, w, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
        std::fprintf(stderr, "mvecconvert: %s has no W\n", argv[1]);
        return 1;
    }
    FT_BBox wBox;
    FT_Outline_Get_BBox(&face->glyph->outline, &wBox);
    // Gives each font's "W" the same stored height: a yMax of 1000 font units makes the scale
    // 17566 / 1000 = 17.566.
    double scale = kWAscentStored / double(wBox.yMax);

    std::vector<Glyph> glyphs;
    for (auto const& range : kRanges) {
        for (uint32_t code = range.first; code <= range.second; ++code) {
            Glyph glyph;
            if (!ConvertGlyph(face, scale, code, glyph)) {
                std::fprintf(stderr, "mvecconvert: glyph %u failed\n", code);
                return 1;
            }
            glyphs.push_back(std::move(glyph));
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::vector<uint8_t> bytes = BuildFile(glyphs);
    bool ok = argc == 4 ? WriteSource(argv[2], argv[3], bytes) : WriteBinary(argv[2], bytes);
    if (!ok) {
        std::fprintf(stderr, "mvecconvert: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
