/*
 * Fetches an image over HTTP and turns it into a texture, with the same flow as HttpRequest: a
 * refused address completes at once, otherwise the worker's callback builds the result and calls
 * Complete. The callback and Wait each hold a shared pointer, so the request lives on if its
 * caller lets go.
 */
#include "engine/net/ImageRequest.h"

#include "engine/core/Runtime.h"
#include "engine/net/NetworkWorker.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<ImageRequest> ImageRequest::Get(const std::string& url, const HttpOptions& options) {
    auto request = std::make_shared<ImageRequest>(url);
    if (!IsHttpUrl(url)) {
        ImageResult refused;
        refused.error = HttpError::InvalidUrl;
        refused.errorText = "not an http or https address: " + url;
        request->Complete(std::move(refused));
        return request;
    }
    Runtime::Current().Service<NetworkWorker>().Submit(url, options, true, [request](NetOutcome&& outcome) {
        ImageResult result;
        result.status = outcome.http.status;
        result.error = outcome.http.error;
        result.errorText = std::move(outcome.http.errorText);
        // The pixels are moved into the texture; on an error none is made.
        if (result.error == HttpError::None)
            result.texture = std::make_shared<Texture2D>(outcome.width, outcome.height, std::move(outcome.rgba));
        request->Complete(std::move(result));
    });
    return request;
}

WaitUntil ImageRequest::Wait() const {
    return WaitUntil{[self = shared_from_this()] { return self->_done; }};
}

void ImageRequest::Complete(ImageResult result) {
    _result = std::move(result);
    _done = true;
}

}  // namespace engine
