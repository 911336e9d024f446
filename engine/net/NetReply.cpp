/*
 * Turns finished or abandoned transfers into the outcome their requester receives: a refusal text,
 * decoded pixels or a cancellation.
 */
#include "engine/net/NetReply.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <utility>

namespace engine {

std::string ReplyTooLargeText(const HttpOptions& o) {
    return "reply larger than " + std::to_string(o.maxBodyBytes) + " bytes refused";
}

void DecodeReplyPicture(NetOutcome& out) {
    int w = 0, h = 0, channels = 0;
    const std::string& body = out.http.body;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
    // The final 4 asks for RGBA whatever the picture stores, which is why a row below is w * 4
    // bytes.
    stbi_uc* data =
        body.empty() ? nullptr : stbi_load_from_memory(bytes, static_cast<int>(body.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        out.http.error = HttpError::Picture;
        out.http.errorText = std::string("picture does not decode (") + (why ? why : "no data") + ")";
        return;
    }
    // Images store the top row first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    out.rgba.resize(row * static_cast<size_t>(h));
    // For h = 3, row 0 is copied from source row 2 and row 2 from source row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, out.rgba.data() + static_cast<size_t>(y) * row);
    stbi_image_free(data);
    out.width = w;
    out.height = h;
    out.http.body.clear();
}

// The callbacks run while the map is being walked, so they must not change it; the NetworkWorker
// destructor passes a map it has already detached.
void CancelWaiting(std::map<uint64_t, std::function<void(NetOutcome&&)>>& waiting) {
    for (auto& [id, deliver] : waiting) {
        NetOutcome out;
        out.http.error = HttpError::Cancelled;
        out.http.errorText = "request cancelled: the engine closed";
        deliver(std::move(out));
    }
}

}  // namespace engine
