/*
 * Screens a geoid file before PROJ opens it, by walking the TIFF's images with libtiff and
 * checking that each has nonzero dimensions and block sizes. The first bytes decide whether the
 * file is a TIFF at all; anything else is passed on for PROJ to judge. libtiff's messages are
 * swallowed, so the boolean is the sole outcome.
 */
#include "outside/gnsscalc/grid_check.h"

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

namespace olza::gnsscalc {
namespace {

// Every image of the file is a grid to PROJ; a file of more than this many is no geoid.
constexpr int kMostImages = 64;

// A nonzero return tells libtiff the message is dealt with, so its global handlers stay out.
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

bool is_tiff(const std::string& host_file) {
    std::array<char, 4> head{};
    std::ifstream in(host_file, std::ios::binary);
    if (!in.read(head.data(), head.size()))
        return false;
    // Classic TIFF and BigTIFF, each in both byte orders. The marks contain zero bytes, hence
    // memcmp over four bytes instead of a string comparison.
    static constexpr const char* kMagic[] = {"II*\0", "MM\0*", "II+\0", "MM\0+"};
    for (const char* magic : kMagic)
        if (std::memcmp(head.data(), magic, 4) == 0)
            return true;
    return false;
}

bool image_readable(TIFF* tif) {
    uint32_t width = 0, height = 0, across = 0, down = 0;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0)
        return false;
    if (TIFFIsTiled(tif))
        return TIFFGetField(tif, TIFFTAG_TILEWIDTH, &across) == 1 &&
               TIFFGetField(tif, TIFFTAG_TILELENGTH, &down) == 1 && across > 0 && down > 0;
    return TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &down) == 1 && down > 0;
}

} // namespace

bool grid_blocks_readable(const std::string& host_file) {
    if (!is_tiff(host_file))
        return true;
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    if (!options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpenExt(host_file.c_str(), "r", options.get()), TIFFClose);
    if (!tif)
        return false;
    // A file of 64 images passes when no 65th follows; with a 65th the loop runs out and the file
    // is refused.
    for (int image = 0; image < kMostImages; ++image) {
        if (!image_readable(tif.get()))
            return false;
        if (TIFFReadDirectory(tif.get()) != 1)
            return true;
    }
    return false;
}

} // namespace olza::gnsscalc
