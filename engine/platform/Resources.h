#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Image.h"

namespace engine {

// The app's own resources, loaded by path relative to the assets folder and written without
// an extension: "Config/StageData" is Config/StageData.json, "Ball/ball_01" is Ball/ball_01.png.
// A path that already names an existing file is taken as it is; otherwise the kind's extensions
// are tried in order (text: .json, .txt; images: .png, .jpg). Paths that leave the assets folder
// (absolute, or with a ".." segment) are refused.
class Resources {
  public:
    // The assets folder; an empty path restores the default.
    static void setRoot(const std::string& path);
    static const std::string& root();
    // The compile-time QUARZO_ASSETS_DIR when it exists, else "assets" beside the executable,
    // else "assets" in the working directory.
    static std::string defaultRoot();

    // The file behind a resource path, or nothing when no candidate exists.
    static std::optional<std::string> locate(std::string_view path,
                                             std::initializer_list<std::string_view> extensions);
    // The whole text of a text resource; nothing when it is missing or unreadable.
    static std::optional<std::string> loadText(std::string_view path);
    // An image resource decoded to RGBA8; nothing (and a log line naming the file) when it is
    // missing or not a readable image.
    static std::optional<Image> loadImage(std::string_view path);
    // Decodes PNG, JPEG, TGA or BMP bytes; nothing when they are not an image.
    static std::optional<Image> decodeImage(std::string_view bytes);

    static bool isSafePath(std::string_view path);
};

}  // namespace engine
