#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritegen {

// Where painted images go: paths are relative to the assets folder, without ".png".
struct Output {
    std::filesystem::path root;
    int written = 0;
    void save(const Canvas& canvas, const std::string& name);
};

struct Group {
    std::string name;
    std::function<void(Output&)> paint;
};

const std::vector<Group>& groups();

void paintBalls(Output& out);
void paintAvatars(Output& out);
void paintIcons(Output& out);
void paintUi(Output& out);
void paintBadges(Output& out);
void paintLed(Output& out);
void paintLettering(Output& out);
// The ghost finger of the swipe lesson (part of the "ui" group).
void paintGhostHand(Output& out);
// The desktop icon in the hicolor theme's sizes; `out` is an icon theme folder, not assets/.
void paintAppIcon(Output& out);

}  // namespace spritegen
