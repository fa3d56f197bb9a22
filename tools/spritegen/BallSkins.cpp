/*
 * Holds the table of ball skins, pairing each pattern function with its names and material values.
 * The table is built on the first call and shared by all later ones.
 */
#include "BallPatterns.h"

namespace spritegen {

// Rows are filled by position in the field order of BallSkin. A row without a last triple keeps
// the default spriteTurn; Beach, Smiley and Planet set their own. Only Gold and Midnight have
// metal above 0 and so reach the metallic branch of the sprite shading.
const std::vector<BallSkin>& ballSkins() {
    using namespace patterns;
    // Ordered from plain colourways to the showpieces, as the store's prices rise with the id.
    static const std::vector<BallSkin> skins = {
        {1, "ball_01", "Classic", 0.25f, 0.f, classic},
        {2, "ball_02", "Royal", 0.35f, 0.f, royal},
        {3, "ball_03", "Candy", 0.75f, 0.f, candy},
        {4, "ball_04", "Checker", 0.5f, 0.f, checker},
        {5, "ball_05", "Melon", 0.5f, 0.f, watermelon},
        {6, "ball_06", "Polka", 0.6f, 0.f, polka},
        {7, "ball_07", "Zebra", 0.3f, 0.f, zebra},
        {8, "ball_08", "Camo", 0.15f, 0.f, camo},
        {9, "ball_09", "Beach", 0.8f, 0.f, beach, {15.f, 42.f, -12.f}},
        {10, "ball_10", "Tiger", 0.3f, 0.f, tiger},
        {11, "ball_11", "Smiley", 0.6f, 0.f, smiley, {-12.f, 8.f, 0.f}},
        {12, "ball_12", "Rainbow", 0.45f, 0.f, rainbow},
        {13, "ball_13", "Ice", 0.9f, 0.f, ice},
        {14, "ball_14", "Fire", 0.4f, 0.f, fire},
        {15, "ball_15", "Planet", 0.45f, 0.f, planet, {30.f, 20.f, 0.f}},
        {16, "ball_16", "Neon", 0.55f, 0.f, neon},
        {17, "ball_17", "Lava", 0.3f, 0.f, lava},
        {18, "ball_18", "Galaxy", 0.6f, 0.f, galaxy},
        {19, "ball_19", "Gold", 0.85f, 1.f, gold},
        {20, "ball_20", "Midnight", 0.9f, 0.6f, midnight},
    };
    // The reference points to a static, so callers may keep it.
    return skins;
}

}  // namespace spritegen
