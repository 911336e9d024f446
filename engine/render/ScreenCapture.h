#pragma once
// Screenshots of what the frame drew. CaptureScreenshot reads the framebuffer at the end of the
// current frame (after the 3D pass and the UI) and encodes the PNG on a worker (a thread of its
// own, or the main loop at the start of a later frame in a build without threads). The file is
// written under a temporary name and renamed into place, so whoever polls for it never sees a
// half-written picture. Without a GL context nothing is captured (a warning is logged) and the
// file never appears.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// RGBA8 pixels, top row first (the order of image files).
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    [[nodiscard]] bool Empty() const { return rgba.empty(); }
};

class ScreenCapture {
public:
    /// Captures the screen at the end of this frame into filePath (PNG). The file appears some time
    /// later, complete; an older file of that name is replaced only then. Call on the main loop.
    static void CaptureScreenshot(const std::string& filePath);
    /// Reads the current framebuffer now (opaque alpha); empty without a GL context.
    [[nodiscard]] static CapturedImage ReadFramebuffer();
    /// Writes a PNG through a new temporary file beside it, renamed into place; false with a logged
    /// error on failure. Only a regular file is replaced (see UnusableTarget).
    static bool WritePng(const std::string& filePath, const CapturedImage& image);
    /// Why a picture may not be written to filePath ("it is a folder", "it is not a regular file":
    /// a device, a FIFO, a socket, "it is a symbolic link"), or nullopt when the path names a
    /// regular file or nothing yet.
    [[nodiscard]] static std::optional<std::string> UnusableTarget(const std::string& filePath);
    /// Blocks until every capture requested so far has been written (or failed).
    static void WaitForPendingWrites();
    /// Captures requested and not yet written.
    [[nodiscard]] static int PendingCaptures();
};

}  // namespace engine
