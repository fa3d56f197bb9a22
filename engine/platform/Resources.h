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

    // What decides where a run's assets are; an empty field was not given.
    struct RootFacts {
        std::string environment;  // the QUARZO_ASSETS environment variable
        std::string option;       // the --assets option
        std::string executable;   // the running binary's path
        std::string sourceTree;   // the source tree's assets (test and benchmark binaries only)
    };
    // The first that applies: the option, the environment variable, the folder installed beside
    // the executable (<exe dir>/../share/quarzo; the build tree links the source assets there),
    // the source tree's assets. When no folder exists, the installed place, so that messages
    // name where the assets belong.
    static std::string chooseRoot(const RootFacts& facts);
    // The choice for this process, with the given --assets option (empty: none).
    static std::string chooseRoot(const std::string& option);
    // The choice for this process without an --assets option.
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
    // An image resource read but not decoded: its bytes and the size its header gives; nothing
    // (and a log line) when it is missing or its header is not an image's.
    struct EncodedImage {
        std::string file;
        std::string bytes;
        int width = 0;
        int height = 0;
    };
    static std::optional<EncodedImage> loadEncodedImage(std::string_view path);

    static bool isSafePath(std::string_view path);
};

}  // namespace engine
