// Text layout: marked-up text broken into runs of one style and wrapped into lines in the box.
#include "text/textgraphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/config.h"
#include "text/fontdata.h"
#include "text/mvecfont.h"
#include "text/textdecode.h"
#include "text/texthost.h"

// Lays marked-up text out into lines of styled runs and answers hit tests and scroll limits on the
// result. Each change of text or rotation goes through RenderText, which clears the old lines,
// resets the markup state and runs one Layout pass over the text. Layout keeps its pen in quarter
// pixels and parses tags into the graphic's shared state, which a wrap has to rewind. Pick,
// Rollover and GetMaxScroll read only the finished lines, so they need a layout first.
bool TTextGraphic::mLegacyLineWrap = false;

namespace {

constexpr char const* kSpriteRenderKey = "textspriterender";

// Any value switches legacy wrapping on, also "0"; nothing switches it off.
bool const sWatchingLegacyWrap = (TConfig::Watch("legacylinewrap", [](str const&) {
                                      TTextGraphic::mLegacyLineWrap = true;
                                  }),
                                  true);

}  // namespace

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp keeps the conversion to int
// defined for huge values.
int RoundHalfAway(float v)
{
    v = std::fmax(-1.0e9f, std::fmin(1.0e9f, v));
    return int(v < 0 ? v - 0.5f : v + 0.5f);
}

// One pass over the text, building the lines of a graphic.
class TTextGraphic::Layout {
public:
    // Keeps a bare pointer into the graphic's text, so that text must not change during the pass.
    explicit Layout(TTextGraphic& graphic)
        : g(graphic), text(graphic.mText.c_str()), length(int(graphic.mText.length())),
          fonts(GetFontData()), fallback(fonts->GetMvec("fonts/default.mvec"))
    {
    }

    void BuildAll()
    {
        // Ends only because every line consumes at least one byte; FillRun takes care of that even
        // when the box is narrower than one glyph.
        while (pos < length)
            BuildLine();
    }

private:
    enum class End { Run, Line };

    // What a wrap at the last blank restores.
    struct Blank {
        // Set again at each blank, so a wrap uses the latest one on the line. The markup state is
        // copied whole because tags may follow the blank.
        bool valid = false;
        int pos = 0;
        float pen = 0, correction = 0;
        std::size_t runCount = 0;
        TTextState state;
        bool pendingFallback = false;
        TMvecFont* requested = nullptr;
    };

    void BuildLine()
    {
        line = std::make_shared<TTextLine>();
        pen = 0;
        correction = 0;
        firstShift = 0;
        firstGlyph = true;
        pad = 0;
        blank.valid = false;
        previousItalic = false;
        // Read once at the start of the line. An alignment tag ends the line, so its effect begins
        // with the next one.
        alignment = g.mState.Alignment();
        firstOutline = g.mState.mOutlineSize;
        End end = End::Run;
        while (end == End::Run && pos < length) {
            StartRun();
            end = FillRun();
            // The last run is looked up afresh because a wrap may have removed the run that
            // StartRun added.
            FinishRun(line->runs.back());
        }
        FinishLine();
    }

    void StartRun()
    {
        TTextState const& state = g.mState;
        TFontEntry const& entry = state.Font();
        TTextRun run;
        // A fallback run remembers the font it stands in for, so FillRun can go back to it at the
        // first character that font has.
        run.font = pendingFallback ? fallback : fonts->GetMvec(entry.face);
        run.requested = pendingFallback ? requested : nullptr;
        float height = run.font->GetAscent() + run.font->GetDescent();
        // Quarter pixels per font unit. Size 20 with ascent 0.75 and descent 0.25 gives 0.8 * 20 *
        // 4 / 1 = 64, so the glyphs take 16 of the 20 pixels and leading gets the rest.
        run.scale = height > 0 ? TMvecFont::GetLinePercent() * float(entry.size) * 4 / height : 0;
        if (std::strstr(entry.face.c_str(), "lithos"))
            run.scale *= 0.7f;
        run.size = entry.size;
        // Distance from the line's top to the baseline, in quarter pixels, unlike size, which is
        // in pixels.
        run.rise = int(run.scale * (run.font->GetAscent() + run.font->GetLeading(true)));
        std::memcpy(run.color, entry.color, sizeof run.color);
        run.bold = state.mBold;
        run.italic = state.mItalic;
        run.underline = state.mUnderline;
        run.first = pos;
        run.linkId = state.mLinkId;
        std::memcpy(run.linkColor, state.mLinkColor, sizeof run.linkColor);
        run.outlineSize = state.mOutlineSize;
        std::memcpy(run.outlineColor, state.mOutlineColor, sizeof run.outlineColor);
        // A tab moves the pen after the run before it has ended there.
        if (nextTab != 0)
            pen = float(nextTab);
        run.tab = nextTab;
        nextTab = 0;
        // Entering italic adds a third of the descent, leaving it a third of the ascent: at scale
        // 64 and ascent 0.75 that is 16 quarter pixels. Every line starts as upright, so a line
        // that opens in italic gets the shift too.
        if (bool(run.italic) != previousItalic)
            pen += run.scale / 3 * (run.italic ? run.font->GetDescent() : run.font->GetAscent());
        previousItalic = run.italic;
        run.glyphPen = pen;
        runHasChars = false;
        runStartPen = pen;
        line->runs.push_back(run);
    }

    End FillRun()
    {
        TTextRun& run = line->runs.back();
        while (pos < length) {
            if (text[pos] == '<') {
                int consumed = 0, tagPad = 0, tab = 0;
                bool lineBreak = false, cursor = false, alignChanged = false;
                // When ParseTag refuses the text, the "<" falls through and is laid out as an
                // ordinary character.
                if (g.mState.ParseTag(text + pos, &consumed, &lineBreak, &tagPad, &cursor, &alignChanged, &tab)) {
                    // Marks where the run's text stops, so that the tag's own bytes stay out of
                    // it.
                    endAt = pos;
                    pos += consumed;
                    if (cursor)
                        run.cursor = 1;
                    if (lineBreak)
                        pad = tagPad;
                    if (lineBreak || alignChanged)
                        return End::Line;
                    nextTab = tab;
                    // Any other tag may have changed the style, so the text after it needs a new
                    // run.
                    return End::Run;
                }
            }
            TDecodedChar decoded = DecodeTextChar(text, length, pos);
            if (decoded.bytes == 0) {
                pos = length;
                break;
            }
            if (decoded.code == 10) {
                endAt = pos;
                pos += decoded.bytes;
                return End::Line;
            }
            // The character is not consumed here; the next run measures it in the requested font.
            if (run.requested && run.requested->GetGlyphIndex(decoded.code) >= 0) {
                pendingFallback = false;
                return End::Run;
            }
            int index = run.font->GetGlyphIndex(decoded.code);
            if (index < 0) {
                // The first test keeps a fallback run from asking for the fallback again without
                // moving on.
                if (run.font != fallback && fallback->GetGlyphIndex(decoded.code) >= 0) {
                    pendingFallback = true;
                    requested = run.font;
                    return End::Run;
                }
                // A character found in neither font takes no width but stays inside the run's byte
                // range.
                pos += decoded.bytes;
                continue;
            }
            // Must come before Measure: the saved pen then excludes the blank, and a blank that
            // itself overflows can serve as the wrap point.
            if (decoded.code == ' ')
                RememberBlank();
            // Measure clears firstGlyph, so the old value is saved for the overflow test.
            bool wasFirst = firstGlyph;
            float penBefore = pen, correctionBefore = correction;
            Measure(run, index);
            if (Overflows(run)) {
                if (blank.valid)
                    return WrapAtBlank();
                // With no blank to wrap at, the glyph is taken back and left unconsumed, so it
                // opens the next line.
                if (!wasFirst && !mLegacyLineWrap) {
                    pen = penBefore;
                    correction = correctionBefore;
                    run.advance -= run.font->GetGlyphAdvance(index);
                    return End::Line;
                }
                // The first glyph of a line is kept even if it doesn't fit, or the layout would
                // never advance. Legacy wrapping keeps any overflowing glyph and breaks after it.
                pos += decoded.bytes;
                runHasChars = true;
                return End::Line;
            }
            pos += decoded.bytes;
            runHasChars = true;
        }
        return End::Line;
    }

    void Measure(TTextRun& run, int index)
    {
        if (firstGlyph) {
            // Puts the first glyph's left edge one pixel from the start. At scale 64 and minimum x
            // 0.125 the shift is 4 - 8 = -4, and the edge lands on 4.
            firstShift = 4 - run.scale * run.font->GetGlyphMinX(index);
            pen += firstShift;
            firstGlyph = false;
        }
        pen += correction;
        if (!runHasChars)
            run.glyphPen = pen;
        float advance = run.font->GetGlyphAdvance(index), maxX = run.font->GetGlyphMaxX(index);
        // Counts ink that reaches past the advance, so the last glyph of a line is measured in
        // full. The correction takes the excess back before the next glyph: at scale 64, advance
        // 0.5 and maximum x 0.625 add 40, then return 8.
        pen += run.scale * std::max(advance, maxX);
        correction = maxX > advance ? run.scale * (advance - maxX) : 0;
        run.advance += advance;
    }

    bool Overflows(TTextRun const& run) const
    {
        // Reserves a pixel plus the outlines of the line's start and of this run. Without
        // outlines, a width of 100 accepts a pen of 396 and rejects 397.
        float needed = (firstOutline + 1 + run.outlineSize) * 4 + pen;
        return RoundHalfAway(needed) > g.mWidth * 4;
    }

    void RememberBlank()
    {
        blank.valid = true;
        blank.pos = pos;
        blank.pen = pen;
        blank.correction = correction;
        blank.runCount = line->runs.size();
        blank.state = g.mState;
        blank.pendingFallback = pendingFallback;
        blank.requested = requested;
        blankRunAdvance = line->runs.back().advance;
        blankRunHasChars = runHasChars;
        blankRunStartPen = runStartPen;
    }

    End WrapAtBlank()
    {
        // Drops the runs begun after the blank. Restoring the markup state as well lets the next
        // line parse the tags behind the blank again from the right starting point.
        line->runs.resize(blank.runCount);
        TTextRun& run = line->runs.back();
        run.advance = blankRunAdvance;
        runHasChars = blankRunHasChars;
        runStartPen = blankRunStartPen;
        pen = blank.pen;
        correction = blank.correction;
        g.mState = blank.state;
        pendingFallback = blank.pendingFallback;
        requested = blank.requested;
        pos = blank.pos + 1;
        endAt = blank.pos;
        return End::Line;
    }

    void FinishRun(TTextRun& run)
    {
        // The last byte is inclusive, so an empty run ends one before it starts. Without a marked
        // end the run reaches up to the current position.
        run.last = (endAt >= 0 ? endAt : pos) - 1;
        endAt = -1;
        run.startX = RoundHalfAway(runStartPen / 4);
        run.endX = RoundHalfAway(pen / 4);
        // A run that laid out no glyph must not raise the line's height or baseline.
        if (!runHasChars) {
            run.size = 0;
            run.rise = 0;
        }
    }

    void FinishLine()
    {
        for (TTextRun const& run : line->runs) {
            line->height = std::max(line->height, run.size);
            line->rise = std::max(line->rise, run.rise);
        }
        line->height += pad;
        float width = pen / 4;
        float lastOutline = line->runs.empty() ? 0 : line->runs.back().outlineSize;
        // A negative alignment means no tag has chosen one, and the graphic's flags decide; centre
        // wins over right.
        int align = alignment >= 0 ? alignment : (g.mFlags & kCenter) ? 1 : (g.mFlags & kRight) ? 2 : 0;
        if (align == 1) {
            line->anchorX = g.mWidth / 2;
            // The run positions include the first glyph's shift, which is added back here: width
            // 50 and shift 4 give -25 + 1 + 0.5 = -23.5.
            line->xOffset = -width / 2 + firstShift / 4 + 0.5f;
        } else if (align == 2) {
            line->anchorX = g.mWidth - RoundHalfAway(lastOutline) - 1;
            line->xOffset = -width;
        } else {
            line->anchorX = RoundHalfAway(firstOutline);
            line->xOffset = 0;
        }
        // Starts from 0 in RenderText, so it records only how far lines reach left of the box.
        g.mLeftmost = std::min(g.mLeftmost, line->anchorX + int(line->xOffset));
        g.mWidest = std::max(g.mWidest, RoundHalfAway(width));
        g.mTotalHeight += line->height;
        g.mLines.push_back(line);
    }

    TTextGraphic& g;
    char const* text;
    int length;
    int pos = 0;
    TFontData* fonts;
    TMvecFont* fallback;
    bool pendingFallback = false;
    TMvecFont* requested = nullptr;

    std::shared_ptr<TTextLine> line;
    float pen = 0, correction = 0, firstShift = 0;
    bool firstGlyph = true;
    int pad = 0;
    int alignment = -1;
    float firstOutline = 0;
    bool previousItalic = false;
    // Carries a tab from its tag to the next run; 0 means none.
    int nextTab = 0;
    bool runHasChars = false;
    float runStartPen = 0;
    // Holds -1 unless the run's text stops before the current position.
    int endAt = -1;
    Blank blank;
    float blankRunAdvance = 0;
    bool blankRunHasChars = false;
    float blankRunStartPen = 0;
};

TTextGraphic::TTextGraphic(unsigned width, unsigned height, unsigned flags, str face, unsigned size,
                           TColor const& colour)
    : mWidth(int(width)), mHeight(int(height)), mFace(face), mSize(int(size)), mColor(colour), mFlags(flags)
{
    // Read once for each graphic, so a later change of the setting does not reach existing ones.
    mSpriteRender = TConfig::GetConfig(kSpriteRenderKey, "0").to_int() > 0;
}

TTextGraphic* TTextGraphic::Create(str text, unsigned width, unsigned height, unsigned flags, char const* face,
                                   unsigned size, TColor const& colour)
{
    // A null or empty face selects the default name. Empty text skips the layout and leaves the
    // graphic without lines.
    str name = face && *face ? str(face) : str("__DEFAULT");
    auto* graphic = new TTextGraphic(width, height, flags, name, size, colour);
    graphic->mText = text;
    if (text.length() > 0)
        graphic->RenderText();
    return graphic;
}

void TTextGraphic::Destroy()
{
    // The graphic must come from new, as in Create, and must not be touched afterwards.
    delete this;
}

void TTextGraphic::SetText(str text)
{
    if (text == mText)
        return;
    mText = text;
    RenderText();
}

void TTextGraphic::SetRotation(float degrees, int originX, int originY)
{
    float radians = degrees * 3.14159265358979f / 180;
    mRotCos = std::cos(radians);
    mRotSin = std::sin(radians);
    // Snaps near-identity angles to exact values: 360 degrees otherwise leaves a tiny sine from
    // float rounding.
    if (std::fabs(mRotCos - 1) < 0.0001f && std::fabs(mRotSin) < 0.0001f) {
        mRotCos = 1;
        mRotSin = 0;
    }
    mRotOriginX = originX;
    mRotOriginY = originY;
    RenderText();
}

void TTextGraphic::RenderText()
{
    mLeftmost = 0;
    mWidest = 0;
    mTotalHeight = 0;
    mLines.clear();
    // Layout advances this state as it parses, so every pass must reset it before entry 0 receives
    // the graphic's own face, size and colour.
    mState.Reset();
    TFontEntry& entry = mState.mFonts[0];
    entry.face = mFace;
    entry.size = mSize;
    entry.color[0] = mColor.r;
    entry.color[1] = mColor.g;
    entry.color[2] = mColor.b;
    entry.color[3] = mColor.a;
    Layout(*this).BuildAll();
    if (mFlags & kVCenter) {
        mAnchorY = mHeight / 2;
        // The lines start at anchor plus offset: height 100 with 40 of text gives 50 - 20 = 30,
        // and 60 when aligned to the bottom.
        mYOffset = -float(mTotalHeight) / 2;
    } else if (mFlags & kBottom) {
        mAnchorY = mHeight;
        mYOffset = -float(mTotalHeight);
    } else {
        mAnchorY = 0;
        mYOffset = 0;
    }
}

str TTextGraphic::Pick(TPoint const& point, int lineSpacing) const
{
    float top = float(mAnchorY) + mYOffset;
    // The first scrolled-to line sits at the top position, so lines before it can't be hit.
    for (std::size_t i = std::size_t(std::max(0, int(mScroll))); i < mLines.size(); ++i) {
        TTextLine const& line = *mLines[i];
        // The spacing above a line belongs to that line. With height 20 and spacing 2, the first
        // line takes y from -2 to 19 and the next begins at 20.
        if (top - float(lineSpacing) <= float(point.y) && float(point.y) < top + float(line.height)) {
            for (TTextRun const& run : line.runs) {
                float left = float(line.anchorX + run.startX) + line.xOffset;
                float right = float(line.anchorX + run.endX) + line.xOffset;
                if (left <= float(point.x) && float(point.x) < right)
                    return run.linkId;
            }
            return str();
        }
        top += float(lineSpacing + line.height);
    }
    return str();
}

bool TTextGraphic::Rollover(TPoint const* point, int lineSpacing)
{
    // A null point clears the hovered link; the result is true only when the link changed.
    str link = point ? Pick(*point, lineSpacing) : str();
    if (link == mHoverLink)
        return false;
    mHoverLink = link;
    return true;
}

int TTextGraphic::GetMaxScroll(float scale, int lineSpacing) const
{
    float sum = 0;
    for (int i = int(mLines.size()) - 1; i >= 0; --i) {
        sum += float(mLines[std::size_t(i)]->height + lineSpacing) * scale;
        if (sum > float(mHeight))
            return i + 1;
    }
    return 0;
}

TFontData* TTextGraphic::GetFontData()
{
    // Serves layouts made without a host; it is shared by them and lives until the program ends.
    static TFontData sOwnFonts;
    TTextHost* host = TTextHost::GetInstance();
    return host ? host->GetFontData() : &sOwnFonts;
}
