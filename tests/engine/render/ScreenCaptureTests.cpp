// Screenshots: the file appears complete, with the frame's pixels, and never half-written.
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

using namespace RenderTesting;

namespace {

// Checks the route from a screenshot request to a PNG on disk. A request stays pending until a
// frame is drawn, and the write must be waited for before the file is examined. Each test works in
// its own temporary directory, whose listing reveals stray files. The decoded PNG is compared with
// the image that the fixture read from the same frame.
struct ScreenCaptureTest : RenderTest {
    TestSupport::TempDir dir;

    std::vector<std::string> FilesIn() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
        return names;
    }
};

}  // namespace

TEST_F(ScreenCaptureTest, CaptureWritesAPngOfTheFrameOnAWorker) {
    // The quad is 10 wide and centred at x = -5, so its right edge lies at x = 0, the middle of
    // the view.
    MakeCamera();
    // Red on the left half of the screen, black on the right.
    MakeUnlit("left", engine::MeshFactory::Quad(10, 20), {1, 0, 0, 1}, {-5, 0, 0});
    const std::string path = (dir / "screenshot2.png").string();
    {
        std::ofstream old(path);
        old << "an older picture";
    }
    engine::ScreenCapture::CaptureScreenshot(path);
    EXPECT_EQ(engine::ScreenCapture::PendingCaptures(), 1);
    Frame();
    engine::ScreenCapture::WaitForPendingWrites();
    EXPECT_EQ(engine::ScreenCapture::PendingCaptures(), 0);
    EXPECT_EQ(FilesIn(), std::vector<std::string>{"screenshot2.png"}) << "no temporary file is left behind";

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "the old file was replaced by a PNG";
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    // Four channels were requested from the decoder, so the size is w * h * 4 and the layout
    // matches the captured RGBA image.
    std::vector<uint8_t> png(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    EXPECT_EQ(png, image.rgba) << "the file holds exactly the frame that was drawn";
    // Returns the red channel only, with rows counted from the top, unlike Pixel, which counts
    // from the bottom.
    auto at = [&](int x, int yFromTop) { return png[(static_cast<size_t>(yFromTop) * w + x) * 4]; };
    EXPECT_EQ(at(5, 5), 255);
    EXPECT_EQ(at(Width - 5, 5), 0);

    // Only the frame it was asked for: the next frame writes nothing more.
    std::filesystem::remove(path);
    Frame();
    engine::ScreenCapture::WaitForPendingWrites();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenCaptureTest, AFailedWriteIsReportedAndLeavesNothingBehind) {
    MakeCamera();
    // Fills the image with real pixels, so that the missing folder is what makes the write fail.
    Frame();
    const std::string path = (dir / "missing-folder" / "shot.png").string();
    EXPECT_FALSE(engine::ScreenCapture::WritePng(path, image));
    EXPECT_TRUE(logs.HasContaining("ScreenCapture: cannot write")) << "failure must be logged";
    EXPECT_FALSE(engine::ScreenCapture::WritePng((dir / "empty.png").string(), engine::CapturedImage{}));
    EXPECT_TRUE(FilesIn().empty());
}
