/*
 * Keeps process-wide lists of start-up steps and run modes, which registrars fill and the runner
 * walks later with the engine and options.
 */
#include "app/AppHooks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace quarzo {

namespace {
struct SetupEntry {
    int order;
    std::string name;
    AppHooks::Setup setup;
};
// Built on first call, so global registrars in other source files can add to it in whatever order
// they initialize.
std::vector<SetupEntry>& setups() {
    static std::vector<SetupEntry> list;
    return list;
}
std::vector<std::pair<std::string, AppHooks::RunMode>>& modes() {
    static std::vector<std::pair<std::string, AppHooks::RunMode>> list;
    return list;
}
}  // namespace

void AppHooks::addSetup(int order, std::string name, Setup setup) {
    setups().push_back({order, std::move(name), std::move(setup)});
}

void AppHooks::addRunMode(std::string name, RunMode mode) {
    modes().emplace_back(std::move(name), std::move(mode));
}

void AppHooks::runSetups(engine::Engine& engine, const AppOptions& options) {
    auto list = setups();
    // Stable, so steps of equal order run as they were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const SetupEntry& a, const SetupEntry& b) { return a.order < b.order; });
    for (const SetupEntry& s : list)
        s.setup(engine, options);
}

std::optional<int> AppHooks::runMode(engine::Engine& engine, const AppOptions& options) {
    // Exit code 0 also ends the search: the test is for a value, not for non-zero.
    for (const auto& [name, mode] : modes())
        if (auto code = mode(engine, options))
            return code;
    return std::nullopt;
}

}  // namespace quarzo
