#include <fmt/format.h>

#include "BallPainter.h"
#include "BallSkin.h"
#include "Painters.h"

namespace spritegen {

// The desktop icon is the classic ball sprite (Ball/ball_01 at 256 px), painted again at each
// size of the hicolor theme rather than scaled down, so the small sizes keep clean seams.
void paintAppIcon(Output& out) {
    const BallSkin& classic = ballSkins().front();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        Canvas icon(size, size);
        drawBall(icon, classic, {size / 2.f, size / 2.f}, size * 120.f / 256.f);
        out.save(icon, fmt::format("hicolor/{0}x{0}/apps/quarzo", size));
    }
}

}  // namespace spritegen
