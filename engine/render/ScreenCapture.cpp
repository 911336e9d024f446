/*
 * Turns screenshot requests into PNG files in three stages. CaptureScreenshot queues a path on the
 * current runtime and installs one end-of-frame hook; Serve then reads the framebuffer once for
 * all queued paths; a worker thread per path encodes and writes its file. The process-wide Writers
 * object owns those threads and the pending count, which outlive a single runtime.
 */
#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {
namespace {

// Worker threads of pending writes; joined by WaitForPendingWrites and at exit.
struct Writers {
    std::mutex mutex;
    std::vector<std::thread> threads;
    // Raised once per request and lowered once: by the worker, by Serve when there is no image, or
    // by ~FrameRequests for paths never served.
    std::atomic<int> pending{0};
    std::atomic<unsigned> nextTemp{0};
    ~Writers() { JoinAll(); }
    void JoinAll() {
        std::vector<std::thread> done;
        {
            // The lock covers only the swap; joining outside it lets Serve add threads while
            // another caller waits here.
            std::lock_guard lock(mutex);
            done.swap(threads);
        }
        for (auto& t : done) t.join();
    }
};

Writers& W() {
    static Writers writers;
    return writers;
}

// Requests waiting for the end of this runtime's frame, and the hook that serves them. A request
// left when the runtime goes is void: it is no longer pending.
struct FrameRequests {
    std::vector<std::string> paths;
    Subscription hook;
    ~FrameRequests() { W().pending -= static_cast<int>(paths.size()); }
    void Serve();
};

void FrameRequests::Serve() {
    std::vector<std::string> served;
    // Emptying paths up front keeps the destructor from subtracting these requests from the
    // pending count a second time.
    served.swap(paths);
    hook.Dispose();  // safe: the frame loop runs a copy of this callback
    // Read here on the calling thread; the workers get only pixels and make no GL calls.
    CapturedImage image = ScreenCapture::ReadFramebuffer();
    for (const std::string& path : served) {
        if (image.Empty()) {
            Log::Warning("ScreenCapture: no rendered frame to capture for " + path);
            --W().pending;
            continue;
        }
        std::lock_guard lock(W().mutex);
        // Path and image are captured by copy, so the worker depends on nothing that ends with
        // this function.
        W().threads.emplace_back([path, image] {
            ScreenCapture::WritePng(path, image);
            --W().pending;
        });
    }
}

}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& filePath) {
    ENGINE_ASSERT(Runtime::HasCurrent(), "ScreenCapture::CaptureScreenshot needs a running frame loop");
    // Returns before the count is raised, so a refused request never shows as pending.
    if (!Runtime::HasCurrent()) return;
    FrameRequests& r = Runtime::Current().Service<FrameRequests>();
    r.paths.push_back(filePath);
    ++W().pending;
    // Later requests in the same frame join the hook already installed.
    if (!r.hook.IsActive())
        r.hook = Runtime::Current().AddFrameCallback(
            FramePhase::EndOfFrame, [&r] { r.Serve(); }, 1000);
}

CapturedImage ScreenCapture::ReadFramebuffer() {
    CapturedImage image;
    if (!GlDevice::HasContext()) return image;
    image.width = Screen::Width();
    image.height = Screen::Height();
    if (image.width <= 0 || image.height <= 0) return {};
    // Widening width first makes the whole product size_t, so large screens don't overflow int.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(image.width) * image.height * 4);
    if (!GlDevice::Get().ReadPixels(0, 0, image.width, image.height, bottomUp.data())) return {};
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    // ReadPixels fills the bottom row first, so rows are reversed: with height 3, output row 0
    // comes from input row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + y * row);
    // Blending leaves arbitrary alpha in the framebuffer; a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool ScreenCapture::WritePng(const std::string& filePath, const CapturedImage& image) {
    namespace fs = std::filesystem;
    // The encoder reads width * 4 bytes for each row, so a shorter buffer would be read past its
    // end.
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("ScreenCapture: no image to write to " + filePath);
        return false;
    }
    // Same folder as the target, so the rename is atomic.
    const std::string temp = filePath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(W().nextTemp++);
    if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        Log::Error("ScreenCapture: cannot write " + filePath);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, filePath, ec);
    if (ec) {
        // A separate error code keeps the cleanup from overwriting ec, which the log message below
        // still needs.
        std::error_code ignored;
        fs::remove(temp, ignored);
        Log::Error("ScreenCapture: cannot write " + filePath + " (" + ec.message() + ")");
        return false;
    }
    return true;
}

void ScreenCapture::WaitForPendingWrites() { W().JoinAll(); }

int ScreenCapture::PendingCaptures() { return W().pending.load(); }

}  // namespace engine
