/*
 * Checks how WebFiles turns a request path into a file, a redirect or a refusal, with no server or
 * socket involved. The fixture builds a small folder tree on disk for each test, and its get()
 * helper passes a hand-made request straight to answer(). The tests go through the paths WebFiles
 * leaves to others, content types, attempts to get out of the folder, the choice of a gzipped
 * copy, and revalidation by ETag. The last one needs no tree and only checks that a missing folder
 * is refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "WebFiles.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The served folder lies inside _base, which leaves room beside it for a file that must never be
// reachable.
class WebFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name in the path keeps the tests apart when they run at the same time in
        // separate processes.
        _base = fs::temp_directory_path() /
                ("quarzo-webfiles-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left under the same name.
        fs::remove_all(_base);
        _root = _base / "web";
        fs::create_directories(_root / "sub");
        write(_root / "index.html", "<html>page</html>");
        write(_root / "quarzo.wasm", "wasm bytes");
        // Written after quarzo.wasm, so that it is not the older of the two; an older copy counts
        // as stale and is not served.
        write(_root / "quarzo.wasm.gz", "gzipped wasm");
        write(_root / "sub" / "pic.png", "png");
        // No pic.png lies beside this copy; the real one is in sub.
        write(_root / "pic.png.gz", "never served");
        write(_root / ".cache", "hidden");
        write(_base / "secret.txt", "outside");
        // The link is inside the folder but its target is not, so checking the text of the path
        // alone would miss it.
        fs::create_symlink(_base / "secret.txt", _root / "link.txt");
    }
    void TearDown() override { fs::remove_all(_base); }

    static void write(const fs::path& file, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // write returns.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Builds a new WebFiles for each call, so no answer can depend on an earlier request. If the
    // path is not handled at all, the test fails and goes on with a default response instead of
    // reading an empty optional.
    HttpResponse get(const std::string& path, const std::string& acceptEncoding = "",
                     const std::string& method = "GET", const std::string& ifNoneMatch = "") {
        WebFiles files(_root);
        HttpRequest request;
        request.method = method;
        request.target = path;
        request.path = path;
        request.acceptEncoding = acceptEncoding;
        request.ifNoneMatch = ifNoneMatch;
        auto reply = files.answer(request);
        EXPECT_TRUE(reply.has_value()) << path;
        return reply.value_or(HttpResponse{});
    }

    // Compares names exactly, including case, and returns empty text when the header is absent.
    static std::string header(const HttpResponse& response, const std::string& name) {
        for (const auto& [key, value] : response.headers) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }

    fs::path _base, _root;
};

// No value means that another handler may take the request. "/player" and "/play.html" begin with
// the same letters as the mount, so a plain prefix test would wrongly claim them. answer() is
// called directly because get() demands a reply.
TEST_F(WebFilesTest, PathsOutsideTheMountAreNotItsBusiness) {
    WebFiles files(_root);
    for (const char* path : {"/quarzo/login", "/player", "/", "/play.html"}) {
        HttpRequest request;
        request.method = "GET";
        request.path = path;
        EXPECT_FALSE(files.answer(request).has_value()) << path;
    }
}

TEST_F(WebFilesTest, ServesFilesWithTheirTypes) {
    struct Case {
        const char* path;
        int status;
        const char* contentType;
        const char* body;
    };
    // "/play/" stands for the index page, and a missing file gets a plain-text 404.
    const Case cases[] = {
        {"/play/", 200, "text/html; charset=utf-8", "<html>page</html>"},
        {"/play/index.html", 200, "text/html; charset=utf-8", "<html>page</html>"},
        {"/play/quarzo.wasm", 200, "application/wasm", "wasm bytes"},
        {"/play/sub/pic.png", 200, "image/png", "png"},
        {"/play/missing.js", 404, "text/plain; charset=utf-8", "no such file\n"},
    };
    for (const Case& c : cases) {
        const HttpResponse reply = get(c.path);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.contentType, c.contentType) << c.path;
        EXPECT_EQ(reply.body, c.body) << c.path;
    }
    const HttpResponse page = get("/play/index.html");
    EXPECT_EQ(header(page, "Cache-Control"), "no-cache");
    EXPECT_EQ(header(page, "X-Content-Type-Options"), "nosniff");
}

// Refused paths look like missing files. That includes "/play/./index.html", which would end
// inside the folder, as well as the link, the dot file, a directory, backslashes and a drive
// letter.
TEST_F(WebFilesTest, NoPathLeavesTheFolder) {
    // Each as the transport hands it over: percent-decoded already.
    for (const char* path :
         {"/play/../secret.txt", "/play/sub/../../secret.txt", "/play/./index.html",
          "/play//etc/passwd", "/play/link.txt", "/play/.cache", "/play/sub/..",
          "/play/sub\\..\\..\\secret.txt", "/play/sub", "/play/C:secret.txt"}) {
        const HttpResponse reply = get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.body.find("outside"), std::string::npos) << path;
    }
    // The zero byte is added separately because a string literal would end there. C file functions
    // would stop at it and open index.html, while the name as a whole ends in ".png".
    std::string withNul = "/play/index.html";
    withNul.push_back('\0');
    withNul += ".png";
    EXPECT_EQ(get(withNul).status, 404);
}

TEST_F(WebFilesTest, GzipOnlyWhenTakenAndCurrent) {
    struct Case {
        const char* path;
        const char* acceptEncoding;
        bool gzip;
    };
    // "gzip;q=0" names gzip only to refuse it, so searching for the word is not enough. With q=0.5
    // it is less preferred but still accepted.
    const Case cases[] = {
        {"/play/quarzo.wasm", "gzip, deflate, br", true},
        {"/play/quarzo.wasm", "br;q=1.0, gzip;q=0.5", true},
        {"/play/quarzo.wasm", "gzip;q=0", false},
        {"/play/quarzo.wasm", "", false},
        {"/play/quarzo.wasm", "deflate", false},
        {"/play/index.html", "gzip", false},  // no copy beside it
    };
    for (const Case& c : cases) {
        const HttpResponse reply = get(c.path, c.acceptEncoding);
        EXPECT_EQ(header(reply, "Content-Encoding") == "gzip", c.gzip)
            << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(reply.body, c.gzip ? "gzipped wasm" : reply.body);
        // The type stays that of the requested file, whether or not its gzipped copy is sent.
        // Making a std::string compares the text and not the pointers.
        EXPECT_EQ(reply.contentType, c.path == std::string("/play/quarzo.wasm")
                                         ? "application/wasm"
                                         : "text/html; charset=utf-8");
    }
    // A copy older than the file is stale: the file itself goes.
    fs::last_write_time(_root / "quarzo.wasm.gz",
                        fs::last_write_time(_root / "quarzo.wasm") - std::chrono::hours(1));
    EXPECT_EQ(get("/play/quarzo.wasm", "gzip").body, "wasm bytes");
}

TEST_F(WebFilesTest, RevalidationAndMethods) {
    const HttpResponse first = get("/play/quarzo.wasm");
    const std::string etag = header(first, "ETag");
    ASSERT_FALSE(etag.empty());
    // Sending the tag back shows that the client already has this content, so the answer is 304
    // without a body.
    const HttpResponse again = get("/play/quarzo.wasm", "", "GET", etag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // A tag that does not match gets the whole file again.
    EXPECT_EQ(get("/play/quarzo.wasm", "", "GET", "\"other\"").status, 200);
    // The gzipped copy is another representation with a tag of its own.
    EXPECT_NE(header(get("/play/quarzo.wasm", "gzip"), "ETag"), etag);

    EXPECT_EQ(get("/play/index.html", "", "POST").status, 405);
    // Without the final slash a browser would resolve relative links in the page against "/"
    // instead of "/play/", hence the redirect.
    const HttpResponse bare = get("/play");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(header(bare, "Location"), "/play/");
}

TEST(WebFilesFolder, RefusesAMissingFolder) {
    // The folder is checked on construction, so a wrong path shows up at once and not as a 404 for
    // every file.
    EXPECT_THROW(WebFiles(fs::path("/nonexistent/quarzo-web")), std::runtime_error);
}

}  // namespace
}  // namespace quarzo
