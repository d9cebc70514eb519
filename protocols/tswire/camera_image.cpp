/*
 * Reads the image header field by field and converts between size codes, zoom levels and pixels by
 * plain arithmetic. Size codes outside 1 to 4 give 0 and not an error.
 */
#include "protocols/tswire/camera_image.h"

#include "protocols/tswire/link_message.h"

bool ReadImageHeader(const uint8_t* b, size_t count, CameraImageHeader& h) {
    if (!b || count < kImageHeaderBytes)
        return false;
    h.word0 = LinkU16(b);
    h.header_length = b[2];
    h.byte3 = b[3];
    h.kind = b[4];
    h.byte5 = b[5];
    h.word6 = LinkU16(b + 6);
    h.origin_x = LinkU16(b + 8);
    h.origin_y = LinkU16(b + 10);
    h.height = LinkU16(b + 12);
    h.width = LinkU16(b + 14);
    h.size_code = b[16];
    h.byte17 = b[17];
    h.word18 = LinkU16(b + 18);
    h.jpeg_length = LinkU32(b + 20);
    return true;
}

int SizeCodeWidth(int code) {
    // Each code halves the one before: code 3 gives 2048 >> 2 = 512.
    return code >= 1 && code <= 4 ? 2048 >> (code - 1) : 0;
}

int SizeCodeHeight(int code) {
    return code >= 1 && code <= 4 ? 1536 >> (code - 1) : 0;
}

int SizeCodeZoomIndex(int code) {
    return code >= 1 && code <= 4 ? 4 - code : 0;
}

int ZoomLevelSizeCode(int level) {
    return level >= 1 && level <= 3 ? 4 - level : 4;
}

int QualityValue(int quality) {
    return quality == 1 ? 40 : quality == 2 ? 60 : 10;
}

int SnapshotSizeCode(int zoom_level, int still_size_code) {
    // A higher code is a smaller image, so taking the larger code never exceeds the size of
    // stills: level 0 with stills at 3 gives 3.
    const int by_level = zoom_level >= 0 && zoom_level <= 2 ? zoom_level + 1 : 4;
    return by_level > still_size_code ? by_level : still_size_code;
}
