/*
 * Builds one numbered overview picture from many, and measures how much of a picture is blown out.
 * Images are tightly packed 8-bit RGB. Load brings files into that form, Compose lays them out on
 * a grey grid, shrinking or enlarging each with Resize and copying it in with Blit, and SavePng
 * writes the result. The size and shape of the first picture set the tile for the whole sheet.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace ContactSheet {
namespace {

constexpr int Gap = 8;
constexpr int CaptionHeight = 24;
constexpr std::uint8_t SheetGrey = 28;

// Digits 0-9 in a 3x5 grid, one row per 3 bits (top row first, high bit left).
constexpr std::uint8_t Digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Clips the rectangle to the image, so digits that reach over an edge are cut off and do not write
// outside the pixels.
void FillRect(Image& image, int x0, int y0, int w, int h, std::uint8_t grey) {
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) {
            std::uint8_t* p = image.At(x, y);
            p[0] = p[1] = p[2] = grey;
        }
}

// Draws `number` in light grey with its top-left corner at (x, y), each font cell `scale` pixels.
void DrawNumber(Image& image, int x, int y, int number, int scale) {
    // The number must not be negative, since each character is used directly as an index into
    // Digits.
    const std::string text = std::to_string(number);
    for (char c : text) {
        const std::uint8_t* glyph = Digits[c - '0'];
        // Bit 4 is the left column and bit 1 the right. The second row of the digit 1 is 6, binary
        // 110, so its left and middle cells are filled.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col)) FillRect(image, x + col * scale, y + row * scale, scale, scale, 220);
        // Three cells for the digit and one of space.
        x += 4 * scale;
    }
}

// Clips at the right and bottom edges only, so x0 and y0 must not be negative; Compose's offsets
// start at Gap or more.
void Blit(Image& sheet, const Image& tile, int x0, int y0) {
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
            if (x0 + x >= sheet.width || y0 + y >= sheet.height) continue;
            const std::uint8_t* s = tile.At(x, y);
            std::uint8_t* d = sheet.At(x0 + x, y0 + y);
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
}

}  // namespace

ClipShare MeasureClipping(const Image& image) {
    const size_t n = static_cast<size_t>(image.width) * image.height;
    if (n == 0) return {};
    size_t clipped = 0, nearWhite = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &image.rgb[i * 3];
        // One full channel is enough to count as clipped, while near white needs all three high.
        // Pure red adds to the first count only, pure white to both.
        if (p[0] == 255 || p[1] == 255 || p[2] == 255) ++clipped;
        if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) ++nearWhite;
    }
    return {100.0 * static_cast<double>(clipped) / static_cast<double>(n),
            100.0 * static_cast<double>(nearWhite) / static_cast<double>(n)};
}

// Averages the block of source pixels under each output pixel. Blocks are rounded outwards, so
// neighbours can share a pixel: from 100 to 30 wide, output 0 covers columns 0 to 3 and output 1
// covers 3 to 6.
Image Resize(const Image& image, int width, int height) {
    Image out{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 3)};
    // An empty source gives a black picture of the requested size.
    if (image.width <= 0 || image.height <= 0) return out;
    const double sx = static_cast<double>(image.width) / width, sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(std::floor(y * sy));
        // At least one row is taken, even when enlarging makes a block smaller than a pixel.
        const int y1 = std::max(y0 + 1, std::min(image.height, static_cast<int>(std::ceil((y + 1) * sy))));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(std::floor(x * sx));
            const int x1 = std::max(x0 + 1, std::min(image.width, static_cast<int>(std::ceil((x + 1) * sx))));
            double sum[3] = {0, 0, 0};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u)
                    for (int c = 0; c < 3; ++c) sum[c] += image.At(u, v)[c];
            const double count = static_cast<double>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 3; ++c) out.At(x, y)[c] = static_cast<std::uint8_t>(std::lround(sum[c] / count));
        }
    }
    return out;
}

Image Compose(const std::vector<Image>& pictures, int maxWidth, int columns) {
    if (pictures.empty() || columns < 1) return {};
    // Fewer pictures than columns would leave empty columns and needlessly small tiles.
    columns = std::min<int>(columns, static_cast<int>(pictures.size()));
    const Image& first = pictures.front();
    // Gaps sit between the tiles and at both edges. A maxWidth of 1000 with 3 columns leaves 968
    // for tiles, so each is at most 322 wide. Tiles are never wider than the first picture.
    const int tileWidth = std::max(1, std::min(first.width, (maxWidth - (columns + 1) * Gap) / columns));
    const int tileHeight = std::max(1, tileWidth * first.height / std::max(1, first.width));
    // Rounds up, so a part-filled last row counts: 7 pictures in 3 columns need 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int cellHeight = tileHeight + CaptionHeight;
    Image sheet{columns * tileWidth + (columns + 1) * Gap, rows * cellHeight + (rows + 1) * Gap, {}};
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, SheetGrey);

    for (size_t i = 0; i < pictures.size(); ++i) {
        const Image& picture = pictures[i];
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x = Gap + col * (tileWidth + Gap), y = Gap + row * (cellHeight + Gap);
        // Fitted inside the tile with the picture's own aspect, centred.
        const double fit = std::min(static_cast<double>(tileWidth) / std::max(1, picture.width),
                                    static_cast<double>(tileHeight) / std::max(1, picture.height));
        // Rounding down keeps the picture inside its tile, and the minimum of 1 keeps very long or
        // thin ones visible. The fit may exceed 1, so small pictures are enlarged.
        const int w = std::max(1, static_cast<int>(picture.width * fit)),
                  h = std::max(1, static_cast<int>(picture.height * fit));
        Blit(sheet, Resize(picture, w, h), x + (tileWidth - w) / 2, y + (tileHeight - h) / 2);
        // Numbers follow the input order from 1. At scale 3 a digit is 15 pixels high, which with
        // the offset of 4 fits the 24-pixel caption.
        DrawNumber(sheet, x + 2, y + tileHeight + 4, static_cast<int>(i) + 1, 3);
    }
    return sheet;
}

// On failure the returned image is empty and error holds the path and reason; on success error is
// left untouched.
Image Load(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 3 makes stb_image convert to RGB whatever the file holds; channels only receives
    // the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = path + ": " + (reason ? reason : "cannot read");
        return {};
    }
    // The pixels are copied into the image's own vector, so stb's buffer can be freed right after.
    Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<size_t>(w) * h * 3)};
    stbi_image_free(data);
    return image;
}

// The ending picks the format and the match is case-sensitive; any other name is written as PNG.
bool SavePng(const std::string& path, const Image& image) {
    // A .jpg name gives a JPEG: a sheet small enough to keep in the repository.
    if (path.ends_with(".jpg") || path.ends_with(".jpeg"))
        return stbi_write_jpg(path.c_str(), image.width, image.height, 3, image.rgb.data(), 88) != 0;
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

}  // namespace ContactSheet
