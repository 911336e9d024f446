/*
 * Reads a data file whole under a size limit, and parses JSON while watching for keys given twice
 * in one object. The reader reports failure by throwing DataFileError with the printable path in
 * front. The parser fills a Refusal instead, with a message and the path of keys and indices to
 * the place. The two halves share no state: the parser takes text from wherever the caller has it.
 */
#include "engine/resources/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "engine/core/PrintableText.h"

namespace engine {
namespace {

// A larger unit is used only when it divides evenly, so the limit is never rounded: 2048 gives "2
// KiB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t MiB = 1024 * 1024;
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Owns the descriptor, so every throw in ReadDataFile closes it too.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string ReadDataFile(const std::string& path, std::size_t maxBytes) {
    const std::string name = Printable(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; the check below refuses it.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) throw DataFileError(name + ": cannot be opened (" + std::strerror(errno) + ")");
    // Asked of the open descriptor, not the path, so the checks concern the very file that is read
    // even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw DataFileError(name + ": cannot be read (" + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) throw DataFileError(name + ": is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw DataFileError(name + ": is not a regular file (a device, a FIFO or a socket)");
    const std::string tooLarge = name + ": is larger than " + SizeText(maxBytes);
    if (static_cast<std::size_t>(st.st_size) > maxBytes) throw DataFileError(tooLarge);

    // Up to one byte past the limit: the file may have grown since fstat. The buffer starts at the
    // file's size (not the limit: filling megabytes of zeros for a small file costs a start-up).
    std::string text;
    const std::size_t limit = maxBytes + 1;
    // The spare byte lets the end show without growing: a 100-byte file gets 101 bytes, the first
    // read can fill 100 and the next returns 0.
    text.resize(std::min(static_cast<std::size_t>(st.st_size) + 1, limit));
    std::size_t got = 0;
    while (got < limit) {
        // Reached when the file holds more than fstat said. The size is at least 1 here, so
        // doubling always makes room until the limit stops it.
        if (got == text.size()) text.resize(std::min(text.size() * 2, limit));
        const ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DataFileError(name + ": cannot be read (" + std::strerror(errno) + ")");
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The one byte past the limit was filled, so the file is too large, however much more follows.
    if (got > maxBytes) throw DataFileError(tooLarge);
    text.resize(got);
    return text;
}

// The parser's callback keeps a stack of the open arrays and objects, from which a refusal's path
// is made. A duplicate key does not stop the parse: the value comes back whole, so the caller must
// look at refusal.message as well as at the result.
nlohmann::json StrictJson::Parse(std::string_view text, Refusal& refusal) {
    using nlohmann::json;
    using Event = json::parse_event_t;
    struct Frame {
        bool array = false;
        long index = -1;  // of the element being read (arrays)
        std::string key;  // of the member being read (objects)
        std::set<std::string> keys;
    };
    std::vector<Frame> frames;
    // The callback takes an empty message to mean nothing was refused yet, so one left from an
    // earlier call must go.
    refusal = {};
    // Joins the outermost depth frames. In {"a":[{"b":1,"b":2}]} the second "b" finds three frames
    // open and asks for two, giving "a", "0": the object that holds the duplicate.
    auto pathTo = [&frames](std::size_t depth) {
        std::vector<std::string> path;
        for (std::size_t i = 0; i < depth && i < frames.size(); ++i)
            path.push_back(frames[i].array ? std::to_string(frames[i].index) : frames[i].key);
        return path;
    };
    auto follow = [&](int /*depth*/, Event event, json& parsed) {
        const bool inArray = !frames.empty() && frames.back().array;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // The new container is itself an element of the array around it, so that array's
                // index moves on before the push.
                if (inArray) ++frames.back().index;
                frames.push_back(Frame{event == Event::array_start, -1, {}, {}});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames.empty()) frames.pop_back();
                break;
            case Event::key: {
                Frame& object = frames.back();
                object.key = parsed.get<std::string>();
                // The first refusal is the one reported; reading goes on so the caller can name the entry.
                if (!object.keys.insert(object.key).second && refusal.message.empty()) {
                    refusal.message = "duplicate key \"" + Printable(object.key) + "\"";
                    refusal.path = pathTo(frames.size() - 1);
                }
                break;
            }
            case Event::value:
                if (inArray) ++frames.back().index;
                break;
        }
        // True keeps the value; false would drop it from the result.
        return true;
    };
    try {
        return json::parse(text, follow);
    } catch (const json::parse_error& e) {
        // nlohmann's own words say where: "... parse error at line 3, column 7: syntax error ...".
        const std::string why = e.what();
        const std::size_t at = why.find("at line ");
        refusal.message = at == std::string::npos ? "not valid JSON (" + Printable(why) + ")"
                                                  : "not valid JSON " + Printable(why.substr(at));
    } catch (const json::exception& e) {
        std::string why = e.what();
        // Cuts the library's "[json.exception...] " prefix, leaving the plain reason.
        if (std::size_t bracket = why.find("] "); bracket != std::string::npos) why = why.substr(bracket + 2);
        refusal.message = Printable(why);
        refusal.path = pathTo(frames.size());
    }
    // A discarded value differs from a JSON null, which is a valid document.
    return json(json::value_t::discarded);
}

// The parts "a", "0" give "/a/0"; an empty path is the document's root, "/".
std::string StrictJson::PathText(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& part : path) text += "/" + part;
    return text.empty() ? "/" : text;
}

}  // namespace engine
