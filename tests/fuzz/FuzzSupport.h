#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets: how an input is cut into parts, the scratch folder, and the check
// that turns a broken promise into a crash libFuzzer records (a wrong answer is a finding too,
// not only a fault the sanitizers see).
namespace quarzo::fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each line "---" (the seed files stay readable): at most `count` parts, the
// last one taking the rest; missing parts are empty.
inline std::vector<std::string_view> parts(std::string_view input, std::size_t count) {
    constexpr std::string_view separator = "\n---\n";
    std::vector<std::string_view> out;
    while (out.size() + 1 < count) {
        const std::size_t at = input.find(separator);
        if (at == std::string_view::npos)
            break;
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    out.push_back(input);
    out.resize(count);
    return out;
}

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline void check(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds)
        fail(what, detail);
}

// A folder of this process for files a parser reads, removed when the process ends. Under
// $QUARZO_FUZZ_SCRATCH when set (a run's own folder, which also takes what a crash leaves) it has a
// fixed name, so that no random text reaches the comparisons libFuzzer learns from and a run of
// fixed length stays the same; else a fresh folder in memory where the machine has /dev/shm (fsync
// there costs nothing).
class ScratchFolder {
  public:
    ScratchFolder() {
        static int made = 0;
        if (const char* base = std::getenv("QUARZO_FUZZ_SCRATCH"); base && *base) {
            path_ = std::string(base) + "/scratch-" + std::to_string(made++);
            std::error_code error;
            std::filesystem::create_directories(path_, error);
            if (error)
                fail("cannot make a scratch folder", path_);
            return;
        }
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/quarzo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            fail("cannot make a scratch folder", pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes `text` to `name` (folders made as needed) and returns its path.
    std::string write(const std::string& name, std::string_view text) const {
        const std::string target = file(name);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!out)
            fail("cannot write a scratch file", target);
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (std::fclose(out) != 0 || !written)
            fail("cannot write a scratch file", target);
        return target;
    }

  private:
    std::string path_;
};

}  // namespace quarzo::fuzz
