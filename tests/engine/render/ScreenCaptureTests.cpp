// Screenshots: the file appears complete, with the frame's pixels, and never half-written.
#include <stb/stb_image.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Worker.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace RenderTesting;

namespace {

// Follows a screenshot from request to file: a capture is asked for before a frame, the frame is
// drawn, the pending write is waited for, and the PNG is decoded and compared with the image the
// fixture read from the framebuffer. Other tests call WritePng directly to see what it refuses and
// what it says about it. The tests write into a temporary folder, so listing that folder shows
// both the pictures and any leftovers.
struct ScreenCaptureTest : RenderTest {
    TestSupport::TempDir dir;

    // Directory order is unspecified, so comparing this list with a fixed one works for at most
    // one file; sort it before expecting more.
    std::vector<std::string> FilesIn() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
        return names;
    }
};

// The picture is encoded on a thread of its own, or on the main loop in a build without threads.
struct ScreenCaptureWorkerTest : ScreenCaptureTest, testing::WithParamInterface<engine::WorkerKind> {
    // Set during construction, so the worker kind is in force before SetUp attaches the renderer.
    engine::ScopedWorkerKind kind{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Workers, ScreenCaptureWorkerTest,
                         testing::Values(engine::WorkerKind::Threaded, engine::WorkerKind::MainLoop),
                         [](const testing::TestParamInfo<engine::WorkerKind>& info) {
                             // gtest puts this text into the test's name, so it must differ per
                             // value and hold no spaces or punctuation.
                             return info.param == engine::WorkerKind::Threaded ? "Threaded" : "MainLoop";
                         });

}  // namespace

TEST_P(ScreenCaptureWorkerTest, CaptureWritesAPngOfTheFrameOnAWorker) {
    MakeCamera();
    // Red on the left half of the screen, black on the right.
    MakeUnlit("left", engine::MeshFactory::Quad(10, 20), {1, 0, 0, 1}, {-5, 0, 0});
    const std::string path = (dir / "screenshot2.png").string();
    {
        // The inner block closes the stream, so the old contents are on disk before the capture
        // replaces them.
        std::ofstream old(path);
        old << "an older picture";
    }
    // Asked for before the frame, because it is the next frame drawn that gets captured; the
    // request counts as pending straight away.
    engine::ScreenCapture::CaptureScreenshot(path);
    EXPECT_EQ(engine::ScreenCapture::PendingCaptures(), 1);
    Frame();
    // Checked for the main-loop worker alone: a thread may or may not have finished by now, so its
    // count could be 0 or 1.
    if (GetParam() == engine::WorkerKind::MainLoop) {
        EXPECT_EQ(engine::ScreenCapture::PendingCaptures(), 1) << "the frame that asked does not wait for the encoder";
    }
    engine::ScreenCapture::WaitForPendingWrites();
    EXPECT_EQ(engine::ScreenCapture::PendingCaptures(), 0);
    EXPECT_EQ(FilesIn(), std::vector<std::string>{"screenshot2.png"}) << "no temporary file is left behind";

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the buffer is w * h * 4
    // bytes, laid out like image.rgba.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "the old file was replaced by a PNG";
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    std::vector<uint8_t> png(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    // Both buffers start at the top row, so they compare without a flip.
    EXPECT_EQ(png, image.rgba) << "the file holds exactly the frame that was drawn";
    auto at = [&](int x, int yFromTop) { return png[(static_cast<size_t>(yFromTop) * w + x) * 4]; };
    // The quad is 10 wide and centred on x = -5, so it spans -10 to 0 and ends on the middle
    // column, 48. Column 5 is red and column 91 is black.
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
    Frame();
    const std::string path = (dir / "missing-folder" / "shot.png").string();
    // The parent folder does not exist, and WritePng fails instead of creating it.
    EXPECT_FALSE(engine::ScreenCapture::WritePng(path, image));
    EXPECT_TRUE(logs.HasContaining("ScreenCapture: cannot write")) << "failure must be logged";
    // An image without pixels is refused as well, though its folder is writable; the empty listing
    // below covers both calls.
    EXPECT_FALSE(engine::ScreenCapture::WritePng((dir / "empty.png").string(), engine::CapturedImage{}));
    EXPECT_TRUE(FilesIn().empty());
}

// The picture replaces a regular file or makes a new one; nothing else at that name is touched.
TEST(ScreenCaptureFile, WritesOnlyToARegularFileOrANewOne) {
    // WritePng takes a plain image, so this test needs no window or frame.
    TestSupport::TempDir dir;
    TestSupport::LogCapture logs;
    engine::CapturedImage image{2, 2, std::vector<uint8_t>(2 * 2 * 4, 200)};
    const std::filesystem::path other = dir / "other.png";
    std::ofstream(other) << "someone else's file";
    std::filesystem::create_directory(dir / "folder.png");
    // The link leads to a regular file that may itself be replaced, so a refusal shows that the
    // link is judged and not its target.
    std::filesystem::create_symlink(other, dir / "link.png");
    // Opening a FIFO for writing normally blocks until a reader appears, so the kind of file has
    // to be found out before it is opened.
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* why;  // nullptr: written
    };
    const Case cases[] = {
        {(dir / "new.png").string(), nullptr},
        {other.string(), nullptr},
        {(dir / "folder.png").string(), "it is a folder"},
        {(dir / "link.png").string(), "it is a symbolic link"},
        {(dir / "fifo.png").string(), "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
    };
    for (const Case& c : cases) {
        const bool written = engine::ScreenCapture::WritePng(c.path, image);
        EXPECT_EQ(written, c.why == nullptr) << c.path;
        if (c.why) {
            // The log and UnusableTarget must give the same reason, word for word.
            EXPECT_TRUE(logs.HasContaining(std::string("cannot write ") + c.path + " (" + c.why + ")")) << c.path;
            EXPECT_EQ(engine::ScreenCapture::UnusableTarget(c.path), std::optional<std::string>(c.why)) << c.path;
        } else {
            int w = 0, h = 0, n = 0;
            unsigned char* data = stbi_load(c.path.c_str(), &w, &h, &n, 4);
            EXPECT_NE(data, nullptr) << c.path;
            stbi_image_free(data);
        }
    }
    // The refused targets must still be what they were: replacing one by a rename would have
    // turned it into a regular file.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.png"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
