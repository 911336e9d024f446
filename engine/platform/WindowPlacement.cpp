#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

int Scaled(int size, float scale) { return static_cast<int>(std::lround(static_cast<float>(size) * scale)); }

// Inside `area` (shrunk to fit first), keeping `rect` where it is when it already lies inside.
WindowRect ClampInto(WindowRect rect, const WindowRect& area) {
    rect.w = std::min(rect.w, area.w);
    rect.h = std::min(rect.h, area.h);
    rect.x = std::clamp(rect.x, area.x, area.x + area.w - rect.w);
    rect.y = std::clamp(rect.y, area.y, area.y + area.h - rect.h);
    return rect;
}

}  // namespace

WindowRect WindowPlacement::FitFirst(const WindowRect& usable, float scale) {
    if (!(scale > 0.0f)) scale = 1.0f;
    const int availW = std::max(usable.w, 1);
    const int availH = std::max(usable.h - Scaled(TitleBarAllowance, scale), 1);
    int w = Scaled(BaseWidth, scale), h = Scaled(BaseHeight, scale);
    if (w > availW || h > availH) {
        // The largest 9:16 window inside: limited by the height or by the width.
        h = std::min(availH, availW * BaseHeight / BaseWidth);
        w = h * BaseWidth / BaseHeight;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Centred in the usable area with the title bar's allowance under it: window managers put the
    // frame's top-left at the asked place, so the title bar pushes the window itself down.
    return {usable.x + (availW - w) / 2, usable.y + (availH - h) / 2, w, h};
}

WindowRect WindowPlacement::FrameInside(const WindowRect& client, const Borders& b, const WindowRect& usable) {
    WindowRect r = client;
    r.h = std::min(r.h, std::max(usable.h - b.top - b.bottom, 1));
    r.w = std::min(r.w, std::max(usable.w - b.left - b.right, 1));
    r.x = std::clamp(r.x, usable.x + b.left, std::max(usable.x + b.left, usable.x + usable.w - b.right - r.w));
    r.y = std::clamp(r.y, usable.y + b.top, std::max(usable.y + b.top, usable.y + usable.h - b.bottom - r.h));
    return r;
}

WindowRect WindowPlacement::MinimumSize(const WindowRect& usable, float scale) {
    if (!(scale > 0.0f)) scale = 1.0f;
    WindowRect r{0, 0, Scaled(MinWidth, scale), Scaled(MinHeight, scale)};
    if (usable.w > 0) r.w = std::min(r.w, usable.w);
    if (usable.h > 0) r.h = std::min(r.h, std::max(usable.h - Scaled(TitleBarAllowance, scale), 1));
    return r;
}

std::optional<WindowRect> WindowPlacement::Restore(const WindowRect& saved, const std::vector<WindowRect>& areas) {
    if (saved.w <= 0 || saved.h <= 0) return std::nullopt;
    const int cx = saved.x + saved.w / 2, cy = saved.y + saved.h / 2;
    for (const WindowRect& a : areas) {
        if (a.w <= 0 || a.h <= 0) continue;
        if (cx >= a.x && cx < a.x + a.w && cy >= a.y && cy < a.y + a.h) return ClampInto(saved, a);
    }
    return std::nullopt;
}

float WindowPlacement::DesktopScale(const char* gdkScale, float dpi) {
    if (gdkScale && *gdkScale) {
        char* end = nullptr;
        const long value = std::strtol(gdkScale, &end, 10);
        if (end && *end == '\0' && value >= 1 && value <= 8) return static_cast<float>(value);
    }
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) return 1.0f;
    return std::clamp(std::round(dpi / 96.0f * 4.0f) / 4.0f, 1.0f, 4.0f);
}

}  // namespace engine
