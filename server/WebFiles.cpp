/*
 * Turns a request under the mount path into a complete reply held in memory. answer() filters by
 * path and method, maps the rest of the path to a real file through resolve(), takes the content
 * type from that file's extension, chooses between the file and a .gz copy beside it, and builds
 * the headers before any content is read. A matching ETag therefore ends in a 304 with no read.
 * Nothing is kept between requests: each one looks at the disk anew, so a replaced file shows up
 * without a restart.
 */
#include "WebFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace quarzo {
namespace {

namespace fs = std::filesystem;

struct FileType {
    std::string_view extension;
    std::string_view contentType;
    bool compressible;
};

constexpr FileType kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".mjs", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".svg", "image/svg+xml", true},
    {".png", "image/png", false},
    {".jpg", "image/jpeg", false},
    {".ico", "image/x-icon", false},
    {".webmanifest", "application/manifest+json", true},
};

// The match is on the last extension and is case-sensitive: "app.min.js" gives ".js", while
// "A.HTML" falls through to the octet-stream entry. That entry is static because a reference to it
// is returned.
const FileType& typeOf(const fs::path& file) {
    static const FileType other{"", "application/octet-stream", false};
    const std::string extension = file.extension().string();
    for (const FileType& type : kTypes) {
        if (extension == type.extension) {
            return type;
        }
    }
    return other;
}

// Whether an Accept-Encoding value takes gzip: the token present and not weighted q=0.
bool acceptsGzip(std::string_view field) {
    std::size_t at = 0;
    while (at <= field.size()) {
        std::size_t end = field.find(',', at);
        if (end == std::string_view::npos) {
            end = field.size();
        }
        std::string_view item = field.substr(at, end - at);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        const std::size_t semicolon = item.find(';');
        std::string_view token = item.substr(0, semicolon);
        while (!token.empty() && token.back() == ' ') {
            token.remove_suffix(1);
        }
        if (token == "gzip" || token == "x-gzip" || token == "*") {
            // The first matching item decides. For "br, gzip;q=0.5" the loop skips "br", then
            // finds "gzip" with the weight "q=0.5", which is not one of the zero spellings, so the
            // answer is yes.
            if (semicolon == std::string_view::npos) {
                return true;
            }
            std::string_view weight = item.substr(semicolon + 1);
            while (!weight.empty() && weight.front() == ' ') {
                weight.remove_prefix(1);
            }
            const bool zero = weight == "q=0" || weight == "q=0." || weight == "q=0.0" ||
                              weight == "q=0.00" || weight == "q=0.000";
            return !zero;
        }
        at = end + 1;
    }
    return false;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HttpResponse plain(int status, std::string_view text) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = std::string(text) + "\n";
    return response;
}

}  // namespace

WebFiles::WebFiles(const fs::path& folder, std::string mountPath) : _mount(std::move(mountPath)) {
    std::error_code error;
    // resolve() compares resolved paths with this one as text, so it must be canonical too; a root
    // that still held a link or ".." would not match them.
    _root = fs::canonical(folder, error);
    if (error || !fs::is_directory(_root)) {
        throw std::runtime_error("--web " + folder.string() + ": not a directory");
    }
}

std::optional<fs::path> WebFiles::resolve(const std::string& relativePath) const {
    // Every segment a plain name: no empty, ".", ".." or hidden one, no backslash or NUL byte.
    std::size_t at = 0;
    // The test is <= so that an empty path, or the empty segment after a trailing slash, is still
    // examined and refused: "a/" has size 2, and the second round starts at 2.
    while (at <= relativePath.size()) {
        std::size_t end = relativePath.find('/', at);
        if (end == std::string::npos) {
            end = relativePath.size();
        }
        const std::string_view segment = std::string_view(relativePath).substr(at, end - at);
        // The length 3 is spelled out because the NUL inside the literal would otherwise end it
        // after the backslash.
        if (segment.empty() || segment.front() == '.' ||
            segment.find_first_of(std::string_view("\\\0:", 3)) != std::string_view::npos) {
            return std::nullopt;
        }
        at = end + 1;
    }
    std::error_code error;
    const fs::path file = fs::canonical(_root / relativePath, error);
    if (error) {
        return std::nullopt;
    }
    // The resolved file (links followed) must still lie inside the folder.
    const std::string root = _root.string() + "/";
    // The added slash keeps a sibling out: with the root /srv/web, /srv/web-old/a.js begins with
    // "/srv/web" but not with "/srv/web/".
    if (file.string().compare(0, root.size(), root) != 0 || !fs::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return file;
}

std::optional<HttpResponse> WebFiles::answer(const HttpRequest& request) const {
    const std::string& path = request.path;
    // With the mount /play, "/play" and "/play/x" pass but "/player" does not, since its next
    // character is not a slash.
    if (path.compare(0, _mount.size(), _mount) != 0 ||
        (path.size() > _mount.size() && path[_mount.size()] != '/')) {
        return std::nullopt;
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return plain(405, "method not allowed");
    }
    // Without the trailing slash a browser would resolve the page's relative links against the
    // parent, so "app.js" would be asked for as /app.js instead of /play/app.js.
    if (path.size() == _mount.size()) {
        HttpResponse response = plain(301, "moved");
        response.headers.emplace_back("Location", _mount + "/");
        return response;
    }
    std::string relative = path.substr(_mount.size() + 1);
    if (relative.empty() || relative.back() == '/') {
        relative += "index.html";
    }
    const std::optional<fs::path> file = resolve(relative);
    if (!file) {
        return plain(404, "no such file");
    }
    std::error_code error;
    const auto size = fs::file_size(*file, error);
    const auto modified = fs::last_write_time(*file, error);
    if (error) {
        return plain(404, "no such file");
    }
    const FileType& type = typeOf(*file);
    // A precompressed copy beside the file, when the client takes gzip and the copy is current.
    fs::path served = *file;
    bool gzip = false;
    if (type.compressible && acceptsGzip(request.acceptEncoding)) {
        fs::path zipped = *file;
        zipped += ".gz";
        std::error_code zipError;
        if (fs::is_regular_file(zipped, zipError) &&
            fs::last_write_time(zipped, zipError) >= modified && !zipError) {
            served = zipped;
            gzip = true;
        }
    }
    // Size and time in hex, taken from the plain file in both cases; the tag of a 4096-byte file
    // starts with 1000. The -gz suffix gives the compressed bytes their own tag, so a cached copy
    // of one form is not confirmed for the other.
    const std::string etag = fmt::format(
        "\"{:x}-{:x}{}\"", size,
        static_cast<unsigned long long>(modified.time_since_epoch().count()), gzip ? "-gz" : "");
    HttpResponse response;
    response.headers = {{"Cache-Control", "no-cache"},
                        {"ETag", etag},
                        {"X-Content-Type-Options", "nosniff"},
                        {"X-Uncompressed-Length", std::to_string(size)}};
    // Sent even when the plain file goes out, so that a shared cache keeps the two forms apart.
    if (type.compressible) {
        response.headers.emplace_back("Vary", "Accept-Encoding");
    }
    if (gzip) {
        response.headers.emplace_back("Content-Encoding", "gzip");
    }
    response.contentType = std::string(type.contentType);
    if (!request.ifNoneMatch.empty() && request.ifNoneMatch == etag) {
        response.status = 304;
        response.contentType.clear();
        return response;
    }
    std::optional<std::string> body = readFile(served);
    if (!body) {
        return plain(404, "no such file");
    }
    response.body = std::move(*body);
    return response;
}

}  // namespace quarzo
