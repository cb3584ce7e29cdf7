// Encoding synthesised audio into the assets folder.
#pragma once

#include <string>
#include <vector>

#include "output.h"
#include "synth.h"

void WriteMonoOgg(TOutput& out, std::string const& name, std::vector<float> const& samples, int rate);
void WriteStereoOgg(TOutput& out, std::string const& name, TStereo const& samples, float quality);
