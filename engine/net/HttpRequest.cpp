/*
 * Starts HTTP GETs and holds their outcome for polling or awaiting. Get hands the address to the
 * network worker with a callback that keeps the request alive; Complete later stores the result,
 * and Wait resumes once it sees the done flag. A refused address is completed inside Get, so that
 * request is done on return.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/net/NetworkWorker.h"

namespace engine {

bool IsHttpUrl(const std::string& url) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::char_traits<char>::length(scheme);
        if (url.size() > n && lower(url.substr(0, n)) == scheme) {
            const char next = url[n];
            return next != '/' && next != '?' && next != '#';
        }
    }
    return false;
}

std::string PercentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        // isalnum depends on the locale, hence the limit to ASCII; é (C3 A9) becomes %C3%A9.
        if (std::isalnum(c) && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
    auto request = std::make_shared<HttpRequest>(url);
    if (!IsHttpUrl(url)) {
        HttpResult refused;
        refused.error = HttpError::InvalidUrl;
        refused.errorText = "not an http or https address: " + url;
        request->Complete(std::move(refused));
        return request;
    }
    Runtime::Current().Service<NetworkWorker>().Submit(
        url, options, false, [request](NetOutcome&& outcome) { request->Complete(std::move(outcome.http)); });
    return request;
}

WaitUntil HttpRequest::Wait() const {
    return WaitUntil{[self = shared_from_this()] { return self->_done; }};
}

void HttpRequest::Complete(HttpResult result) {
    _result = std::move(result);
    _done = true;
}

}  // namespace engine
