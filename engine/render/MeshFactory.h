#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

// Primitive meshes, centred on the local origin. Texture coordinates run with u to the right and
// v downwards as a face is seen from outside.
class MeshFactory {
  public:
    // Equirectangular texture coordinates (a ball skin is one 2:1 image): u = 0.25 faces +z,
    // u = 0.75 faces -z (the camera), the poles lie on the y axis at v = 0 (top) and v = 1. In
    // this left-handed world that puts u = 0.5 at -x, so the image is not mirrored from outside.
    static std::shared_ptr<Mesh> sphere(float radius, int longitudeSegments = 32,
                                        int latitudeSegments = 16);
    // Each face carries the whole texture.
    static std::shared_ptr<Mesh> box(const glm::vec3& size);
    // Axis along y; `caps` closes both ends.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24,
                                          bool caps = true);
    // A ring lying in the xz plane around the y axis (the hoop).
    static std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int majorSegments = 48,
                                       int minorSegments = 12);
    // In the xz plane facing +y; the texture repeats `uvRepeat` times across it.
    static std::shared_ptr<Mesh> plane(float width, float depth, glm::vec2 uvRepeat = {1, 1},
                                       int segmentsX = 1, int segmentsZ = 1);
    // In the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> quad(float width, float height);
};

}  // namespace engine
