#include "engine/render/ScreenCapture.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Worker.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// The encoder of pending writes (engine/core/Worker.h), made with the first capture; every write
// is finished before it goes at exit.
struct Writers {
    std::mutex mutex;
    std::unique_ptr<Worker> worker;
    std::atomic<int> pending{0};
    std::atomic<unsigned> nextTemp{0};
    ~Writers() {
        if (worker) worker->WaitIdle();
    }
    void Write(std::function<void()> write) {
        std::lock_guard lock(mutex);
        // A test may ask for the other kind of worker; it is changed only while nothing is pending.
        if (!worker || (worker->Kind() != Worker::DefaultKind() && worker->Pending() == 0)) worker = Worker::Make();
        worker->Start([write = std::move(write)](bool) {
            write();
            return JobStep::Done;
        });
    }
    void WaitAll() {
        std::lock_guard lock(mutex);  // the worker is not changed meanwhile
        if (worker) worker->WaitIdle();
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
    served.swap(paths);
    hook.Dispose();  // safe: the frame loop runs a copy of this callback
    CapturedImage image = ScreenCapture::ReadFramebuffer();
    for (const std::string& path : served) {
        if (image.Empty()) {
            Log::Warning("ScreenCapture: no rendered frame to capture for " + path);
            --W().pending;
            continue;
        }
        W().Write([path, image] {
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
    if (!RenderDevice::Current().HasContext()) return image;
    image.width = Screen::Width();
    image.height = Screen::Height();
    if (image.width <= 0 || image.height <= 0) return {};
    std::vector<uint8_t> bottomUp(static_cast<size_t>(image.width) * image.height * 4);
    if (!RenderDevice::Current().ReadPixels(0, 0, image.width, image.height, bottomUp.data())) return {};
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + y * row);
    // Blending leaves arbitrary alpha in the framebuffer; a screenshot is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

std::optional<std::string> ScreenCapture::UnusableTarget(const std::string& filePath) {
    struct stat st {};
    if (::lstat(filePath.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;  // a new file
        return std::string(std::strerror(errno));
    }
    if (S_ISREG(st.st_mode)) return std::nullopt;
    // The picture replaces what is there: only a picture-like file may be replaced, never a
    // device (as root, /dev/full would become a PNG), a FIFO, a folder or a link.
    if (S_ISDIR(st.st_mode)) return std::string("it is a folder");
    if (S_ISLNK(st.st_mode)) return std::string("it is a symbolic link");
    return std::string("it is not a regular file");
}

bool ScreenCapture::WritePng(const std::string& filePath, const CapturedImage& image) {
    const std::string name = Printable(filePath);
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("ScreenCapture: no image to write to " + name);
        return false;
    }
    if (auto why = UnusableTarget(filePath)) {
        Log::Error("ScreenCapture: cannot write " + name + " (" + *why + ")");
        return false;
    }
    // Same folder as the target, so the rename is atomic. O_EXCL: never through something that is
    // already there under the temporary name (a link planted in a shared folder).
    const std::string temp = filePath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(W().nextTemp++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::Error("ScreenCapture: cannot write " + name + " (" + std::strerror(errno) + ")");
        return false;
    }
    struct Sink {
        int fd;
        bool ok = true;
    } sink{fd};
    auto write = [](void* context, void* data, int size) {
        auto* out = static_cast<Sink*>(context);
        const auto* bytes = static_cast<const char*>(data);
        for (size_t done = 0; out->ok && done < static_cast<size_t>(size);) {
            const ssize_t n = ::write(out->fd, bytes + done, static_cast<size_t>(size) - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                out->ok = false;
            else
                done += static_cast<size_t>(n);
        }
    };
    const bool encoded =
        stbi_write_png_to_func(write, &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
    const bool closed = ::close(fd) == 0;
    auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        Log::Error("ScreenCapture: cannot write " + name + (why.empty() ? "" : " (" + why + ")"));
        return false;
    };
    if (!encoded || !sink.ok || !closed) return fail(sink.ok ? "" : std::strerror(errno));
    // Checked again right before the rename: whatever appeared meanwhile must not be replaced.
    if (auto why = UnusableTarget(filePath)) return fail(*why);
    if (::rename(temp.c_str(), filePath.c_str()) != 0) return fail(std::strerror(errno));
    return true;
}

void ScreenCapture::WaitForPendingWrites() { W().WaitAll(); }

int ScreenCapture::PendingCaptures() { return W().pending.load(); }

}  // namespace engine
