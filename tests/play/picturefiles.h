// Picture files read and written through ImageMagick.
#pragma once

#include <cstdio>
#include <string>

#include "picture.h"

// The picture `read` takes from a command's output; empty when the command fails.
Picture ReadCommandOutput(std::string const& command, Picture (*read)(FILE*));
// A picture file; a region "WxH+X+Y" crops it first. Empty when it cannot be read.
Picture ReadPicture(std::string const& path, std::string const& region = "");
bool WritePicture(Picture const& picture, std::string const& path);
