#pragma once
// A contact sheet of screenshots: the pictures scaled into equal tiles on a dark sheet, each
// numbered under its tile, and for each picture the share of clipped pixels, the figure that says
// whether bright parts burn out to flat white.
#include <cstdint>
#include <string>
#include <vector>

namespace ContactSheet {

/// An 8-bit RGB picture, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3

    [[nodiscard]] std::uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    [[nodiscard]] const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

/// Percentages of the picture's pixels: `clipped` has any channel at 255, `nearWhite` has every
/// channel at 250 or more.
struct ClipShare {
    double clipped = 0.0;
    double nearWhite = 0.0;
};

[[nodiscard]] ClipShare MeasureClipping(const Image& image);

/// The picture shrunk (or grown) to width x height, each target pixel the mean of the source area
/// it covers, so thin lines stay visible as a softer line instead of vanishing.
[[nodiscard]] Image Resize(const Image& image, int width, int height);

/// Tiles the pictures in rows of `columns`, the sheet at most `maxWidth` pixels wide; every tile has
/// the first picture's aspect, others are fitted inside theirs. Tile n carries the number n + 1.
[[nodiscard]] Image Compose(const std::vector<Image>& pictures, int maxWidth, int columns);

/// Reads a PNG (or any format stb_image knows) as RGB; an empty image and `error` set on failure.
[[nodiscard]] Image Load(const std::string& path, std::string& error);
/// Writes a PNG (a JPEG when the name ends in .jpg or .jpeg); false on failure.
bool SavePng(const std::string& path, const Image& image);

}  // namespace ContactSheet
