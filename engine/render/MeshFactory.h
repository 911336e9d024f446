#pragma once
// Procedural meshes: sphere, box, quad, surfaces of revolution (the jellyfish bell) and ribbons
// (tentacles). All face outward (front faces wind clockwise as seen from outside), with normals,
// UVs in 0..1 and white vertex colours.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshFactory {
public:
    /// A UV sphere around the origin.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// An axis-aligned box centred on the origin, with separate vertices (and normals) per face.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    /// A rectangle in the XY plane centred on the origin, facing -Z (towards a default camera),
    /// split into a grid so that per-vertex lighting (spot-light pools) shows on large surfaces.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f, int columns = 1, int rows = 1);
    /// Turns a profile of (radius, height) points, listed from top to bottom, around the Y axis.
    /// U runs around, V from 1 at the first profile point to 0 at the last.
    static std::shared_ptr<Mesh> Revolve(const std::vector<glm::vec2>& profile, int segments = 24);
    /// A jellyfish bell: a dome of the given rim radius and height whose rim flares slightly outward,
    /// apex at y = height, rim at y = 0. Draw it with a double-sided material to see the inside.
    static std::shared_ptr<Mesh> JellyfishBell(float radius = 0.5f, float height = 0.45f, int segments = 24,
                                               int rings = 10);
    /// A flat strip along a path, facing `facing`, its width going linearly from startWidth to
    /// endWidth. U runs across (0..1), V along the path (0 at the first point).
    static std::shared_ptr<Mesh> Ribbon(const std::vector<glm::vec3>& path, float startWidth, float endWidth,
                                        const glm::vec3& facing = glm::vec3(0, 0, -1));
    /// A tentacle strip hanging from the origin down to y = -length, tapering to a point.
    static std::shared_ptr<Mesh> Tentacle(float length = 1.0f, float width = 0.05f, int segments = 12);
};

}  // namespace engine
