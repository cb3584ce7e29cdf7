// Picture files through ImageMagick's PAM output and input.
#include "picturefiles.h"

#include <cstdio>
#include <sstream>

namespace {

std::string Quoted(std::string const& text)
{
    return "'" + text + "'";
}

// Reads one PAM picture (P7, depth 1 to 4, maxval 255) from a stream.
Picture ReadPam(FILE* in)
{
    Picture picture;
    char line[256];
    if (!std::fgets(line, sizeof line, in) || std::string(line) != "P7\n")
        return picture;
    int maxval = 0;
    // Header lines may come in any order, and keys not listed here, such as TUPLTYPE, are passed
    // over. Reading by whole lines leaves the stream at the first sample once ENDHDR is taken.
    while (std::fgets(line, sizeof line, in)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "ENDHDR")
            break;
        if (key == "WIDTH")
            fields >> picture.width;
        else if (key == "HEIGHT")
            fields >> picture.height;
        else if (key == "DEPTH")
            fields >> picture.channels;
        else if (key == "MAXVAL")
            fields >> maxval;
    }
    // A maxval of 255 means one byte per sample, which the size below relies on. A missing field
    // keeps its 0 and is refused here too.
    if (maxval != 255 || picture.width <= 0 || picture.height <= 0 || picture.channels < 1 || picture.channels > 4)
        return Picture();
    picture.samples.resize(size_t(picture.width) * picture.height * picture.channels);
    // A short read gives an empty picture rather than one with a blank lower part.
    if (std::fread(picture.samples.data(), 1, picture.samples.size(), in) != picture.samples.size())
        return Picture();
    return picture;
}

}  // namespace

Picture ReadCommandOutput(std::string const& command, Picture (*read)(FILE*))
{
    FILE* in = popen(command.c_str(), "r");
    if (!in)
        return Picture();
    Picture picture = read(in);
    // The exit status is known only after the output is read, so a picture that parsed well is
    // still dropped when the command reports failure.
    if (pclose(in) != 0)
        return Picture();
    return picture;
}

Picture ReadPicture(std::string const& path, std::string const& region)
{
    // `+repage` drops the canvas offset that `-crop` leaves behind, so the crop is a picture with
    // its own origin.
    std::string crop = region.empty() ? "" : " -crop " + region + " +repage";
    // `-depth 8` asks for the one-byte samples that `ReadPam` accepts.
    return ReadCommandOutput("convert " + Quoted(path) + crop + " -depth 8 pam:- 2>/dev/null", ReadPam);
}

bool WritePicture(Picture const& picture, std::string const& path)
{
    if (picture.Empty())
        return false;
    FILE* out = popen(("convert pam:- " + Quoted(path)).c_str(), "w");
    if (!out)
        return false;
    // Indexed by channel count, which must be 1 to 4; the empty entry only fills index 0.
    static char const* const kTypes[] = {"", "GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
    std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", picture.width,
                 picture.height, picture.channels, kTypes[picture.channels]);
    bool written = std::fwrite(picture.samples.data(), 1, picture.samples.size(), out) == picture.samples.size();
    // `pclose` comes first so that the command is waited for and the stream closed even after a
    // short write.
    return pclose(out) == 0 && written;
}

