/*
 * Renders ball skins in two ways: as a flat, unlit texture that wraps a sphere, and as a lit
 * sprite blended into a canvas. Both ask the skin's surface function for colour at a direction in
 * object space, take a grid of samples per pixel, and average in linear light before converting
 * back to sRGB. The sprite path also turns the ball and runs each sample through shade, which
 * works in view space with z towards the viewer.
 */
#include "BallPainter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace spritegen {

namespace {

// Samples per pixel side, so the cost grows with its square: 4 means 16 surface calls per pixel.
// The aa widths below are derived from it and follow a change.
constexpr int kSupersample = 4;
constexpr float kPi = 3.14159265f;

glm::vec3 toLinear(Color c) {
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
}

// Takes yaw, pitch and roll in x, y and z. Each glm::rotate multiplies on the right, so a vector
// is yawed first, then pitched, then rolled, although the calls read the other way round.
glm::mat3 turnMatrix(glm::vec3 degrees) {
    glm::mat4 m(1.f);
    m = glm::rotate(m, glm::radians(degrees.z), glm::vec3(0, 0, 1));
    m = glm::rotate(m, glm::radians(degrees.y), glm::vec3(1, 0, 0));
    m = glm::rotate(m, glm::radians(degrees.x), glm::vec3(0, 1, 0));
    return glm::mat3(m);
}

// A night-arcade environment for reflections: navy above and below, a warm soft box where the
// key light is, a cyan glow on the left and a magenta one on the right.
glm::vec3 environment(glm::vec3 r, glm::vec3 light, float neon) {
    glm::vec3 env =
        glm::mix(toLinear(hex(0x0E1330)), toLinear(hex(0x46508C)), smoothstep(-0.3f, 0.9f, r.y));
    glm::vec3 d = r - light;
    env += toLinear(hex(0xFFF1DC)) * std::exp(-glm::dot(d, d) / 0.18f) * 2.2f;
    // The max keeps pow away from negative bases and limits the glow to one side; the cube gathers
    // it near the edge.
    env += toLinear(hex(0x27E1FF)) * std::pow(std::max(0.f, -r.x), 3.f) * 0.5f * neon;
    env += toLinear(hex(0xFF3CAC)) * std::pow(std::max(0.f, r.x), 3.f) * 0.45f * neon;
    return env;
}

// The normal n is in view space while s was already looked up in object space, so the lights stay
// put when the ball turns. The result is linear and may exceed 1; drawBall clamps it.
glm::vec3 shade(const BallSkin& skin, const Surface& s, glm::vec3 n) {
    const glm::vec3 view(0, 0, 1);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.65f, 0.6f));
    glm::vec3 albedo = toLinear(s.albedo);
    // Lets the light reach a little past the terminator: it fades to zero where the dot product is
    // -0.2 instead of 0.
    float wrap = std::max(0.f, (glm::dot(n, light) + 0.2f) / 1.2f);
    float ambient = 0.22f + 0.1f * n.y;
    // Contact darkening low on the ball grounds it without a floor.
    float occlusion = glm::mix(0.6f, 1.f, smoothstep(-1.f, 0.1f, n.y));
    glm::vec3 diffuse = albedo * (wrap * 0.95f + ambient) * occlusion;
    glm::vec3 h = glm::normalize(light + view);
    // Gloss tightens the highlight: the exponent is 12 at gloss 0, 67 at 0.5 and 232 at 1.
    float power = 12.f + 220.f * skin.gloss * skin.gloss;
    float spec = std::pow(std::max(0.f, glm::dot(n, h)), power) * (0.05f + 0.55f * skin.gloss);
    glm::vec3 r = glm::reflect(-view, n);
    // The view direction is +z, so n.z is the facing ratio: the term is 0 at the centre of the
    // disc and 1 at its outline.
    float fresnel = std::pow(1.f - std::max(0.f, n.z), 4.f);
    glm::vec3 reflection =
        environment(r, light, 1.f) * (0.04f + 0.5f * fresnel) * (0.3f + skin.gloss);
    glm::vec3 colour;
    // Metal tints its reflections with the albedo and takes less neon, so the skin's own colour
    // dominates. Values between 0 and 1 blend both models.
    if (skin.metal > 0.f) {
        glm::vec3 metallic =
            albedo * (environment(r, light, 0.3f) * 1.3f + wrap * 0.55f) * occlusion +
            albedo * spec * 3.f + glm::vec3(spec * 0.6f);
        colour = glm::mix(diffuse + reflection + glm::vec3(spec), metallic, skin.metal);
    } else {
        colour = diffuse + reflection + glm::vec3(spec);
    }
    // Neon rim lights of the arcade: cyan from the left, magenta from the right.
    float rim = std::pow(1.f - std::max(0.f, n.z), 3.f) * (1.f - 0.7f * skin.metal);
    colour += toLinear(hex(0x27E1FF)) * rim * std::max(0.f, -n.x) * 0.35f;
    colour += toLinear(hex(0xFF3CAC)) * rim * std::max(0.f, n.x) * 0.3f;
    // Added after occlusion and diffuse light, so glowing parts stay bright on the dark side.
    colour += toLinear(s.emissive) * s.emissive.a * 0.9f;
    return colour;
}

}  // namespace

glm::vec3 sphereDirection(float u, float v) {
    float lon = u * 2.f * kPi - kPi;
    float lat = kPi / 2.f - v * kPi;
    // The negated sine makes growing u run from +z through +x to -z: u = 0.25 gives a longitude of
    // -90 degrees and so z = +1 on the equator.
    return {std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)};
}

Canvas paintBallTexture(const BallSkin& skin, int width, int height) {
    Canvas out(width, height);
    // One sample's step in latitude, as the height spans pi radians. At height 256 this is pi /
    // 1024, about 0.003.
    float aa = kPi / (height * kSupersample);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            glm::vec3 sum(0.f);
            for (int j = 0; j < kSupersample; ++j) {
                for (int i = 0; i < kSupersample; ++i) {
                    float u = (x + (i + 0.5f) / kSupersample) / width;
                    float v = (y + (j + 0.5f) / kSupersample) / height;
                    Surface s = skin.surface(sphereDirection(u, v), aa);
                    glm::vec3 c = toLinear(s.albedo) + toLinear(s.emissive) * s.emissive.a * 0.5f;
                    // Clamping each sample before averaging keeps one very bright sample from
                    // outweighing its neighbours and roughening the edge.
                    sum += glm::min(c, glm::vec3(1.f));
                }
            }
            sum /= float(kSupersample * kSupersample);
            out.at(x, y) = {linearToSrgb(sum.x), linearToSrgb(sum.y), linearToSrgb(sum.z), 1.f};
        }
    }
    return out;
}

void drawBall(Canvas& target, const BallSkin& skin, glm::vec2 centre, float radius,
              glm::vec3 turn) {
    // The transpose of a rotation is its inverse, so this takes view-space normals back to the
    // ball's own space. The two turns are added angle by angle, not composed as rotations.
    glm::mat3 toObject = glm::transpose(turnMatrix(skin.spriteTurn + turn));
    float aa = 1.f / (radius * kSupersample);
    // The box is cut to the canvas, so a ball may hang over the edge; one wholly outside leaves
    // the loops empty.
    int x0 = std::max(0, static_cast<int>(centre.x - radius - 2));
    int x1 = std::min(target.width() - 1, static_cast<int>(centre.x + radius + 2));
    int y0 = std::max(0, static_cast<int>(centre.y - radius - 2));
    int y1 = std::min(target.height() - 1, static_cast<int>(centre.y + radius + 2));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            glm::vec3 sum(0.f);
            int hits = 0;
            for (int j = 0; j < kSupersample; ++j) {
                for (int i = 0; i < kSupersample; ++i) {
                    float sx = (x + (i + 0.5f) / kSupersample - centre.x) / radius;
                    // Rows count downwards while the ball's y points up, hence the minus.
                    float sy = -(y + (j + 0.5f) / kSupersample - centre.y) / radius;
                    float r2 = sx * sx + sy * sy;
                    if (r2 > 1.f) {
                        continue;
                    }
                    glm::vec3 n(sx, sy, std::sqrt(1.f - r2));
                    Surface s = skin.surface(glm::normalize(toObject * n), aa);
                    sum += glm::min(shade(skin, s, n), glm::vec3(1.f));
                    ++hits;
                }
            }
            if (hits == 0) {
                continue;
            }
            // Dividing by the hits alone keeps the outline from darkening. The missed samples
            // count only as coverage: 6 hits of 16 blend at 0.375.
            sum /= float(hits);
            Color c{linearToSrgb(sum.x), linearToSrgb(sum.y), linearToSrgb(sum.z), 1.f};
            target.blend(x, y, c, hits / float(kSupersample * kSupersample));
        }
    }
}

}  // namespace spritegen
