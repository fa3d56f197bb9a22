#include "engine/platform/Resources.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string& configuredRoot() {
    static std::string root;
    return root;
}

bool isDirectory(const fs::path& p) {
    std::error_code error;
    return fs::is_directory(p, error);
}

bool isFile(const fs::path& p) {
    std::error_code error;
    return fs::is_regular_file(p, error);
}

std::optional<std::string> readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

}  // namespace

void Resources::setRoot(const std::string& path) {
    configuredRoot() = path.empty() ? defaultRoot() : path;
}

const std::string& Resources::root() {
    if (configuredRoot().empty())
        configuredRoot() = defaultRoot();
    return configuredRoot();
}

std::string Resources::defaultRoot() {
#ifdef QUARZO_ASSETS_DIR
    if (isDirectory(QUARZO_ASSETS_DIR))
        return QUARZO_ASSETS_DIR;
#endif
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error && isDirectory(exe.parent_path() / "assets"))
        return (exe.parent_path() / "assets").string();
    return "assets";
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty())
        return false;
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const fs::path& part : p) {
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::string> Resources::locate(std::string_view path,
                                             std::initializer_list<std::string_view> extensions) {
    if (!isSafePath(path)) {
        logf("Resources refuses the path \"{}\": empty, or it leaves the assets folder", path);
        return std::nullopt;
    }
    fs::path base = fs::path(root()) / std::string(path);
    if (isFile(base))
        return base.string();
    for (std::string_view ext : extensions) {
        fs::path candidate = base;
        candidate += std::string(ext);
        if (isFile(candidate))
            return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    std::optional<std::string> file = locate(path, {".json", ".txt"});
    if (!file)
        return std::nullopt;
    std::optional<std::string> text = readFile(*file);
    if (!text)
        logf("Resources.loadText cannot read {}", *file);
    return text;
}

std::optional<Image> Resources::loadImage(std::string_view path) {
    std::optional<std::string> file = locate(path, {".png", ".jpg"});
    if (!file)
        return std::nullopt;
    std::optional<std::string> bytes = readFile(*file);
    std::optional<Image> image = bytes ? decodeImage(*bytes) : std::nullopt;
    if (!image)
        logf("Resources.loadImage cannot decode {}: {}", *file,
             bytes ? stbi_failure_reason() : "unreadable");
    return image;
}

std::optional<Image> Resources::decodeImage(std::string_view bytes) {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height * 4);
    return image;
}

}  // namespace engine
