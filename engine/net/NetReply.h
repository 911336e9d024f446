#pragma once
// What the network services (curl on the desktop, fetch in the browser) make of a finished reply
// alike: the refusal text for one over its size, and a picture decoded into rows for a texture.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetworkWorker.h"

namespace engine {

[[nodiscard]] std::string ReplyTooLargeText(const HttpOptions& options);

/// Decodes the body into `rgba` (bottom row first) and clears it; a body that is no picture
/// becomes an HttpError::Picture with the decoder's reason.
void DecodeReplyPicture(NetOutcome& out);

/// The requests still waiting when the service closes: each owner gets a cancelled outcome.
void CancelWaiting(std::map<uint64_t, std::function<void(NetOutcome&&)>>& waiting);

}  // namespace engine
