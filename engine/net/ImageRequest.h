#pragma once
// Asynchronous picture download: the bytes are fetched and decoded (PNG, JPEG...) on the network
// worker; the texture is made on the main loop. Pictures over 4 MiB are refused; bytes that do not
// decode give HttpError::Picture.
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class Texture2D;

struct ImageResult {
    long status = 0;
    HttpError error = HttpError::None;
    std::string errorText;
    std::shared_ptr<Texture2D> texture;  // set when Succeeded()

    [[nodiscard]] bool Succeeded() const { return error == HttpError::None && texture != nullptr; }
};

class ImageRequest : public std::enable_shared_from_this<ImageRequest> {
public:
    static constexpr size_t DefaultMaxBytes = 4 * 1024 * 1024;
    /// Options with the picture limit; timeouts as for any request.
    static HttpOptions DefaultOptions() {
        HttpOptions o;
        o.maxBodyBytes = DefaultMaxBytes;
        return o;
    }

    /// Starts the download on the current runtime's network worker. Main loop only.
    static std::shared_ptr<ImageRequest> Get(const std::string& url, const HttpOptions& options = DefaultOptions());

    [[nodiscard]] bool IsDone() const { return _done; }
    [[nodiscard]] const ImageResult& Result() const { return _result; }
    [[nodiscard]] const std::string& Url() const { return _url; }
    [[nodiscard]] WaitUntil Wait() const;

    // Network-internal.
    void Complete(ImageResult result);
    explicit ImageRequest(std::string url) : _url(std::move(url)) {}

private:
    std::string _url;
    ImageResult _result;
    bool _done = false;
};

}  // namespace engine
