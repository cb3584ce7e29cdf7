// Texture loading: options after "?", the ".png"/".jpg" fallbacks, the alpha merge and the cache keys.
#include "graphics/texture.h"

#include "files/file.h"
#include "image/jpegdecode.h"
#include "image/pngdecode.h"

namespace {

// Loading takes the options off the name, finds the file, decodes it, merges an optional alpha
// picture and hands the pixels to the back end's surface. A missing file without a known extension
// is retried by calling LoadFile again with one added. The option words change the storage's
// flags, which later steps read, so they are parsed first. The key functions give the cache one
// spelling for each combination of name and options.
bool Contains(str const& text, char const* part)
{
    return text.find(str(part)) != str::npos;
}

// A decoded picture that goes back to its own decoder's release function.
struct TDecodedImage {
    unsigned char* pixels = nullptr;
    // width and height measure the picture itself, while pixels holds side by side pixels of four
    // bytes each.
    int width = 0, height = 0, side = 0;
    bool png = false;

    TDecodedImage() = default;
    // A copy would release the same buffer a second time.
    TDecodedImage(TDecodedImage const&) = delete;
    TDecodedImage& operator=(TDecodedImage const&) = delete;
    ~TDecodedImage() { Free(); }

    void Free()
    {
        png ? EzPngFreeImage(pixels) : EzJpegFreeImage(pixels);
        // Cleared so that the destructor does not hand the buffer back again after an explicit
        // Free.
        pixels = nullptr;
    }

    // alpha (for PNG, may be null) receives whether the file carries an alpha channel.
    bool Load(str const& name, int* alpha)
    {
        // Chosen before decoding, because Free uses it to pick the matching release function.
        png = Contains(name, ".png");
        if (png)
            return EzPngLoadImage(name.c_str(), &pixels, &width, &height, &side, alpha);
        return Contains(name, ".jpg") && EzJpegLoadImage(name.c_str(), &pixels, &width, &height, &side);
    }
};

unsigned PowerOfTwoAtLeast(unsigned n)
{
    unsigned p = 1;
    // Gives 128 for both 100 and 128, and 1 for 0. The upper bound stops p from wrapping to 0,
    // which would loop forever.
    while (p < n && p < 0x80000000u)
        p *= 2;
    return p;
}

// Takes the option words after the first "?" off file and sets their flags.
str SplitOptions(str* file, uint8_t* flags)
{
    unsigned mark = file->find('?');
    if (mark == str::npos)
        return str();
    // The "?" stays in the options so they can be put back after an added extension: "pic?slow"
    // splits into "pic" and "?slow".
    str options = file->substr(mark);
    *file = file->substr(0, int(mark));
    if (Contains(options, "slow"))
        *flags |= TTextureData::kSimple | TTextureData::kInMemory;
    if (Contains(options, "simple"))
        *flags |= TTextureData::kSimple;
    // Dropping kAlphaFromFile keeps LoadFile from replacing the forced alpha with the file's own
    // setting.
    if (Contains(options, "alpha"))
        *flags = uint8_t((*flags | TTextureData::kAlpha) & ~TTextureData::kAlphaFromFile);
    if (Contains(options, "mipmap"))
        *flags |= TTextureData::kMipmap;
    return options;
}

}  // namespace

bool TTextureData::LoadFile(char const* nameText, char const* alphaNameText)
{
    str file(nameText);
    str options = SplitOptions(&file, &flags);
    if (!TFile::Exists(file)) {
        // A name that already has an extension fails here, which ends the recursion. "pic?mipmap"
        // is retried as "pic.png?mipmap", then as "pic.jpg?mipmap".
        if (Contains(file, ".png") || Contains(file, ".jpg"))
            return false;
        return LoadFile((file + ".png" + options).c_str(), alphaNameText) ||
               LoadFile((file + ".jpg" + options).c_str(), alphaNameText);
    }
    TDecodedImage color;
    int fileAlpha = 0;
    if (!color.Load(file, &fileAlpha))
        return false;
    if (color.png && Has(kAlphaFromFile))
        Set(kAlpha, fileAlpha != 0);
    str alpha(alphaNameText ? alphaNameText : "");
    if (alphaNameText) {
        if (!TFile::Exists(alpha)) {
            if (Contains(alpha, ".png") || Contains(alpha, ".jpg"))
                return false;
            // The nested call decodes the colour file again, so this copy is released first. The
            // options need not be passed on, as they are already in flags.
            color.Free();
            return LoadFile(file.c_str(), (alpha + ".jpg").c_str()) ||
                   LoadFile(file.c_str(), (alpha + ".png").c_str());
        }
        TDecodedImage mask;
        if ((Contains(alpha, ".png") || Contains(alpha, ".jpg")) && !mask.Load(alpha, nullptr))
            return false;
        // Each mask pixel's third byte becomes the colour pixel's alpha. Both arrays must have the
        // same side for one index to fit both; otherwise the colour picture keeps its own alpha
        // bytes.
        if (mask.pixels && mask.side == color.side)
            for (size_t i = 0; i < size_t(color.side) * color.side; ++i)
                color.pixels[i * 4 + 3] = mask.pixels[i * 4 + 2];
    }
    unsigned side = unsigned(color.side);
    bool squareSurface = !Has(kSimple) && TRenderer::GetInstance()->GetTextureSquareFlag();
    // With side 128 and a picture 40 high, the surface is 128 high when square and 64 otherwise.
    unsigned height = squareSurface ? side : PowerOfTwoAtLeast(unsigned(color.height));
    if ((side > 1024 || height > 1024) && !Has(kInMemory))
        return false;
    if (!CreateSurface(side, height, false))
        return false;
    // The picture is centred: width 100 on side 128 leaves 14, and width 101 leaves 13 with the
    // odd pixel on the right.
    padX = (side - unsigned(color.width)) / 2;
    padY = (height - unsigned(color.height)) / 2;
    imageWidth = unsigned(color.width);
    imageHeight = unsigned(color.height);
    FillSurface(side, height, reinterpret_cast<TColor32*>(color.pixels));
    // Set after the pixels are filled, since a change to them ends this state. A merged alpha
    // picture or a PNG with an alpha channel rules it out.
    Set(kOpaque, !alphaNameText && (!color.png || fileAlpha == 0));
    if (alphaNameText)
        alphaName = alpha;
    // Stored last, so a failed load leaves the name empty.
    name = nameText;
    return true;
}

str TTextureData::TextureHandle(str name, bool alpha, bool mipmap, bool simple)
{
    str key = name;
    // Both slash styles share one entry: "gfx\pic" with alpha and mipmap becomes
    // "gfx/pic:a:m:tex".
    key.replace("\\", "/", str::kAll);
    if (alpha)
        key += ":a";
    if (mipmap)
        key += ":m";
    if (simple)
        key += ":s";
    return key + ":tex";
}

str TTextureData::TextureHandle(str colorName, str alphaName, bool mipmap, bool simple)
{
    str key = colorName + ":" + alphaName;
    if (mipmap)
        key += ":m";
    if (simple)
        key += ":s";
    return key + ":tex";
}
