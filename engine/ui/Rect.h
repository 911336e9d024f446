#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
#include <algorithm>
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    [[nodiscard]] float XMax() const { return x + width; }
    [[nodiscard]] float YMax() const { return y + height; }
    [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the bottom-left edges, exclusive of the top-right ones.
    [[nodiscard]] bool Contains(glm::vec2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    [[nodiscard]] Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

}  // namespace engine
