/*
 * Decodes each input to RGBA bytes, scales it to fit a square cell and blends it onto one canvas,
 * saved at the end. An unreadable input throws before the save, so no sheet is written.
 */
#include "ContactSheet.h"

#include <stb_image.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "Canvas.h"

namespace spritegen {

void writeContactSheet(const std::string& out, const std::vector<std::string>& inputs, int cell,
                       unsigned backdrop) {
    // Ten inputs give ceil(sqrt(15)) = 4 columns and 3 rows. With no inputs the minimum of one
    // column keeps the division below valid.
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(inputs.size() * 1.5))));
    int rows = static_cast<int>((inputs.size() + columns - 1) / columns);
    Canvas sheet(columns * cell, rows * cell);
    // A constant negative distance is inside everywhere, so this covers the whole sheet.
    sheet.fill([](glm::vec2) { return -1.f; }, hex(backdrop));
    for (size_t k = 0; k < inputs.size(); ++k) {
        int w = 0, h = 0, n = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> data(
            stbi_load(inputs[k].c_str(), &w, &h, &n, 4), stbi_image_free);
        if (!data) {
            throw std::runtime_error("cannot read " + inputs[k]);
        }
        // Small sprites are enlarged (nearest neighbour) so that their edges can be judged.
        float scale = std::min(4.f, (cell - 8.f) / std::max(w, h));
        int ox = static_cast<int>(k % columns) * cell + (cell - static_cast<int>(w * scale)) / 2;
        int oy = static_cast<int>(k / columns) * cell + (cell - static_cast<int>(h * scale)) / 2;
        for (int y = 0; y < static_cast<int>(h * scale); ++y) {
            for (int x = 0; x < static_cast<int>(w * scale); ++x) {
                // Truncation picks the source pixel: at scale 4, x 0..3 all read column 0.
                const unsigned char* p =
                    data.get() +
                    (static_cast<int>(y / scale) * w + static_cast<int>(x / scale)) * 4;
                sheet.blend(ox + x, oy + y, {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f},
                            p[3] / 255.f);
            }
        }
    }
    sheet.save(out);
}

}  // namespace spritegen
