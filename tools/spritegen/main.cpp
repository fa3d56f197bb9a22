// spritegen: paints the game's images into an assets folder.
//   spritegen --out DIR [--only balls|avatars|icons|ui|lettering]
//   spritegen --sheet OUT.png [--cell PX] [--backdrop RRGGBB] IN.png...   (review by eye)
//   spritegen --app-icon DIR     (the desktop icon, DIR/hicolor/<size>/apps/quarzo.png)
#include <fmt/format.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Painters.h"

// Picks one of three jobs from the first argument: a contact sheet, the desktop icon, or the image
// groups. The first two return early, so the option loop and group painting only run when neither
// matched. Painters receive a shared Output, whose written count feeds the closing message. Exit
// status is 0 on success, 1 when a job throws, and 2 for bad usage.
int main(int argc, char** argv) {
    std::filesystem::path out = "assets";
    std::string only;
    // Needs argv[2] as the sheet's path, so a bare --sheet falls through to the usage message.
    if (argc > 2 && std::strcmp(argv[1], "--sheet") == 0) {
        int cell = 272;
        unsigned backdrop = 0x1B2350;
        std::vector<std::string> inputs;
        for (int i = 3; i < argc; ++i) {
            // Without a following value, a final --cell is taken as an input path.
            if (std::strcmp(argv[i], "--cell") == 0 && i + 1 < argc) {
                cell = std::stoi(argv[++i]);
            } else if (std::strcmp(argv[i], "--backdrop") == 0 && i + 1 < argc) {
                // Base 16 without a prefix: FF8000 gives 0xFF8000.
                backdrop = std::stoul(argv[++i], nullptr, 16);
            } else {
                inputs.push_back(argv[i]);
            }
        }
        try {
            spritegen::writeContactSheet(argv[2], inputs, cell, backdrop);
        } catch (const std::exception& e) {
            fmt::print(stderr, "spritegen: {}\n", e.what());
            return 1;
        }
        return 0;
    }
    // The exact count means extra arguments reach the loop below, which rejects --app-icon with
    // status 2.
    if (argc == 3 && std::strcmp(argv[1], "--app-icon") == 0) {
        try {
            spritegen::Output o{argv[2]};
            spritegen::paintAppIcon(o);
            fmt::print("spritegen: wrote {} icons under {}\n", o.written, argv[2]);
        } catch (const std::exception& e) {
            fmt::print(stderr, "spritegen: {}\n", e.what());
            return 1;
        }
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            fmt::print(stderr, "usage: spritegen --out DIR [--only GROUP]\n");
            return 2;
        }
    }
    try {
        spritegen::Output o{out};
        for (const auto& group : spritegen::groups()) {
            // An empty filter selects every group; otherwise the name must match exactly,
            // including case.
            if (only.empty() || only == group.name) {
                fmt::print("spritegen: {}\n", group.name);
                group.paint(o);
            }
        }
        fmt::print("spritegen: wrote {} images under {}\n", o.written, out.string());
    } catch (const std::exception& e) {
        fmt::print(stderr, "spritegen: {}\n", e.what());
        return 1;
    }
    return 0;
}
