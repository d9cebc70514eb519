#pragma once
// The saved picture's bytes: JPEG through libjpeg, PNG through libpng.

#include "outside/photonote/memo_document.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::photonote {

enum class PictureFormat { none, jpeg, png };

// By the path's extension, without regard to case: ".jpg" and ".jpeg" JPEG, ".png" PNG.
PictureFormat format_of(std::u16string_view path);

// nullopt when the encoder fails.
std::optional<std::string> encode_picture(const Picture& picture, PictureFormat format);

inline constexpr int kJpegQuality = 90;

} // namespace olza::photonote
