/*
 * Finds asset files under one root folder and reads them as text or images. The root is chosen
 * once, on first use or by setRoot(), and kept in a process-wide string. A load passes its path to
 * locate(), which refuses paths that could leave the root and tries the kind's extensions, and
 * then reads the whole file into memory. Images are either decoded to RGBA by stb_image or handed
 * on as encoded bytes with the size from their header. Failures come back as an empty optional.
 */
#include "engine/platform/Resources.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

// Defined only in binaries that run from the build tree (tests/SourceTreeAssets.cpp); the game
// and the server leave it unresolved, so no source path is built into them. A weak symbol rather
// than a setter every test calls first: the tests use GoogleTest's main, and a symbol needs no
// link from each test to this library.
extern "C" {
extern const char* const quarzoSourceTreeAssets __attribute__((weak));
}

namespace engine {

namespace {

namespace fs = std::filesystem;

// Where an install puts the assets, from the executable's folder; the build sets it from its
// install directories (bin and share/quarzo under one prefix give "../share/quarzo").
#ifdef QUARZO_ASSETS_FROM_EXE
constexpr const char* kAssetsFromExecutable = QUARZO_ASSETS_FROM_EXE;
#else
constexpr const char* kAssetsFromExecutable = "../share/quarzo";
#endif

std::string& configuredRoot() {
    static std::string root;
    return root;
}

// The error_code overload does not throw: a missing path or one that may not be examined simply
// counts as no directory. isFile() works the same way.
bool isDirectory(const fs::path& p) {
    std::error_code error;
    return fs::is_directory(p, error);
}

bool isFile(const fs::path& p) {
    std::error_code error;
    return fs::is_regular_file(p, error);
}

// Reads in binary mode, so bytes arrive unchanged for images as well as text. An empty file gives
// an empty string, which differs from the nothing returned when it cannot be opened.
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

// An empty string means that no root has been chosen yet. The reference points to the stored
// string itself, so a later setRoot() changes what it shows.
const std::string& Resources::root() {
    if (configuredRoot().empty())
        configuredRoot() = defaultRoot();
    return configuredRoot();
}

// Decides from the given facts and the folders on disk alone, without reading the environment. The
// option and the environment variable are taken as given, even when the folder does not exist; the
// later candidates must be existing directories.
std::string Resources::chooseRoot(const RootFacts& facts) {
    // The command line speaks for this run, the environment for the session around it.
    if (!facts.option.empty())
        return facts.option;
    if (!facts.environment.empty())
        return facts.environment;
    fs::path installed;
    // With the default relative path, "/opt/q/bin/game" gives "/opt/q/bin/../share/quarzo",
    // normalised to "/opt/q/share/quarzo". The normalising works on the text only. An unknown
    // executable leaves installed empty, which skips this candidate.
    if (!facts.executable.empty())
        installed =
            (fs::path(facts.executable).parent_path() / kAssetsFromExecutable).lexically_normal();
    if (!installed.empty() && isDirectory(installed))
        return installed.string();
    if (!facts.sourceTree.empty() && isDirectory(facts.sourceTree))
        return facts.sourceTree;
    return installed.empty() ? std::string("assets") : installed.string();
}

// Gathers the facts of the running process for the overload above. A fact that cannot be found,
// such as the executable's path where /proc is absent, stays empty and its candidate is passed
// over.
std::string Resources::chooseRoot(const std::string& option) {
    RootFacts facts;
    if (const char* environment = std::getenv("QUARZO_ASSETS"))
        facts.environment = environment;
    facts.option = option;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error)
        facts.executable = exe.string();
    // An undefined weak symbol has a null address, so the address must be tested before the value
    // is read; the second test covers a defined symbol that holds a null pointer.
    if (&quarzoSourceTreeAssets != nullptr && quarzoSourceTreeAssets != nullptr)
        facts.sourceTree = quarzoSourceTreeAssets;
    return chooseRoot(facts);
}

std::string Resources::defaultRoot() {
    return chooseRoot(std::string());
}

// Judges the text of the path without touching the disk. Absolute paths must be refused because
// joining one to the root with "/" would replace the root altogether.
bool Resources::isSafePath(std::string_view path) {
    if (path.empty())
        return false;
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const fs::path& part : p) {
        // Compares whole segments: "a/../b" is refused although it would stay inside, while a name
        // such as "..b" is allowed.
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
        // Appends to the name instead of replacing an extension, so "Ball/v1.2" is tried as
        // "Ball/v1.2.png" and keeps its ".2". The order of the list decides when several files
        // exist.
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
    // An unreadable file skips the decoder, and the log line below then says "unreadable", since
    // stb_image's failure reason would not belong to this file.
    std::optional<Image> image = bytes ? decodeImage(*bytes) : std::nullopt;
    if (!image)
        logf("Resources.loadImage cannot decode {}: {}", *file,
             bytes ? stbi_failure_reason() : "unreadable");
    return image;
}

std::optional<Resources::EncodedImage> Resources::loadEncodedImage(std::string_view path) {
    std::optional<std::string> file = locate(path, {".png", ".jpg"});
    if (!file)
        return std::nullopt;
    std::optional<std::string> bytes = readFile(*file);
    int width = 0, height = 0, channels = 0;
    // Only the header is examined here, so damage in the pixel data goes unnoticed until the bytes
    // are decoded.
    if (!bytes ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                               static_cast<int>(bytes->size()), &width, &height, &channels) ||
        width <= 0 || height <= 0) {
        logf("Resources.loadImage cannot decode {}: {}", *file,
             bytes ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    return EncodedImage{*file, std::move(*bytes), width, height};
}

std::optional<Image> Resources::decodeImage(std::string_view bytes) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks stb_image for four channels whatever the file holds; channels receives the
    // file's own count and is not used. The unique_ptr frees the buffer even if the copy below
    // throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, so a 3 by 2 image copies 24 bytes. The cast makes the whole product
    // size_t, which keeps large images from overflowing int.
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height * 4);
    return image;
}

}  // namespace engine
