// A libjpeg data source that reads the compressed stream from a TFile.
#pragma once

#include <cstdio>

#include <jpeglib.h>

class TFile;

// Installs the source on the decompressor (allocating it on first use) and reads from file.
void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file);
