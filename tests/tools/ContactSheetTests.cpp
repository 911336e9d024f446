// The contact sheet's figures and layout: which pixels count as clipped or near white, and a sheet
// that keeps within its width with every picture in its own tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/contact-sheet/ContactSheet.h"

using ContactSheet::Image;

namespace {

Image Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
    return image;
}

TEST(ContactSheet, ClippedMeansAnyChannelAt255AndNearWhiteEveryChannelFrom250) {
    // Eight pixels, each counted as the rule says.
    const std::vector<std::uint8_t> pixels = {
        255, 0,   0,    // clipped: one channel at 255
        254, 254, 254,  // near white, not clipped
        250, 250, 250,  // near white, at the limit
        249, 255, 255,  // clipped, not near white (one channel below 250)
        255, 255, 255,  // both
        10,  20,  30,   // neither
        250, 250, 249,  // neither
        0,   0,   255,  // clipped
    };
    const Image image{8, 1, pixels};
    const ContactSheet::ClipShare share = ContactSheet::MeasureClipping(image);
    EXPECT_DOUBLE_EQ(share.clipped, 100.0 * 4 / 8);
    EXPECT_DOUBLE_EQ(share.nearWhite, 100.0 * 3 / 8);
    EXPECT_DOUBLE_EQ(ContactSheet::MeasureClipping(Image{}).clipped, 0.0);
}

TEST(ContactSheet, ResizingAveragesTheAreaSoAThinLineStaysVisible) {
    Image image = Filled(8, 8, 0, 0, 0);
    for (int y = 0; y < 8; ++y) image.At(3, y)[0] = 255;  // a one-pixel red line
    const Image half = ContactSheet::Resize(image, 4, 4);
    ASSERT_EQ(half.rgb.size(), 4u * 4u * 3u);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(half.At(1, y)[0], 128) << "row " << y;  // half of each 2x2 block is the line
        EXPECT_EQ(half.At(0, y)[0], 0);
        EXPECT_EQ(half.At(2, y)[0], 0);
    }
}

TEST(ContactSheet, TheSheetKeepsWithinItsWidthAndGivesEachPictureItsOwnTile) {
    std::vector<Image> pictures;
    for (std::uint8_t i = 0; i < 7; ++i) pictures.push_back(Filled(540, 960, 40 + 30 * i, 0, 0));
    pictures.push_back(Filled(1280, 720, 0, 200, 0));  // another aspect, fitted into its tile
    const Image sheet = ContactSheet::Compose(pictures, 2000, 4);
    EXPECT_LE(sheet.width, 2000);
    EXPECT_GT(sheet.width, 1900) << "uses the width it has";
    // Never wider than the pictures themselves: three columns of 540 fit in less.
    EXPECT_EQ(ContactSheet::Compose(pictures, 2000, 3).width, 3 * 540 + 4 * 8);

    // Four columns, two rows: the centre of each tile shows its own picture's colour.
    const int tileWidth = (sheet.width - 5 * 8) / 4;
    const int tileHeight = tileWidth * 960 / 540;
    const int cellHeight = (sheet.height - 3 * 8) / 2;
    for (int i = 0; i < 8; ++i) {
        const int x = 8 + (i % 4) * (tileWidth + 8) + tileWidth / 2;
        const int y = 8 + (i / 4) * (cellHeight + 8) + tileHeight / 2;
        const std::uint8_t* centre = sheet.At(x, y);
        EXPECT_EQ(centre[0], pictures[i].rgb[0]) << "tile " << i + 1;
        EXPECT_EQ(centre[1], pictures[i].rgb[1]) << "tile " << i + 1;
    }
}

}  // namespace
