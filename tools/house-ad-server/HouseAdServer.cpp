// Development house-advert server: answers the game's two requests from a folder of sample
// adverts, and on request misbehaves in each way the client must survive.
//
//   GET /appinfo?bundle_identifier=..&os=..&lang=..   the advert record (SAMPLES/appinfo.json)
//   GET /appimage/<id>                                 the picture (SAMPLES/<id>.png)
//
// Listens on 127.0.0.1 only. Every request is logged to stdout as "METHOD TARGET STATUS".
#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Parse fills this before the server starts; afterwards the request handlers read it by reference
// from several threads without a lock, so nothing may change it once the server listens.
struct Options {
    int port = 3000;
    std::string bind = "127.0.0.1";
    std::string samples = HOUSE_AD_SAMPLES_DIR;
    int status = 0;  // 0: answer normally
    int delayMs = 0;
    bool malformed = false;
    bool huge = false;
    bool badImage = false;
};

// This is not a multiple of the 65536-byte block SendHuge writes: 152 full blocks make 9961472
// bytes and a last piece of 38528 completes the body.
constexpr size_t HugeBytes = 10 * 1000 * 1000;
// The usage text spells out this limit as a plain number, so the two have to be changed together.
constexpr int MaxDelayMs = 120000;

void Usage(std::ostream& out) {
    out << "usage: house-ad-server [--port N] [--bind 127.0.0.1] [--samples DIR]\n"
           "                       [--status CODE] [--delay-ms N] [--malformed] [--huge] [--bad-image]\n"
           "  --port N        port to listen on (default 3000; 0 picks a free one and prints it)\n"
           "  --bind ADDR     address to listen on; only 127.0.0.1 is allowed\n"
           "  --samples DIR   folder with appinfo.json and <imageid>.png\n"
           "  --status CODE   answer every request with this HTTP status (e.g. 500)\n"
           "  --delay-ms N    wait N ms (at most 120000) before each answer\n"
           "  --malformed     answer /appinfo with JSON that does not parse\n"
           "  --huge          answer with a 10 MB body (sent chunked, no length)\n"
           "  --bad-image     answer /appimage with bytes that are not a picture\n";
}

// Empty text, text without digits and numbers too large for int make stoi throw, which ends in the
// same nullopt as a value outside lo..hi. Leading blanks and a plus sign are accepted, because
// stoi skips them.
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        // stoi stops at the first character it cannot use: for "80x" used is 2 but the size is 3,
        // so the text is refused instead of being read as 80.
        if (used != text.size() || v < lo || v > hi) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Returns false (with a message) when the arguments are not usable.
bool Parse(int argc, char** argv, Options& o, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and advances the loop's own i, so the value
        // is not parsed as an option next. Whatever follows is taken, even if it starts with
        // dashes: "--samples --huge" sets the folder to "--huge".
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::cerr << "house-ad-server: " << name << " needs a value\n";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes Parse
            // fail and main exit with 2.
            help = true;
        } else if (a == "--port") {
            auto v = value("--port");
            auto n = v ? ParseInt(*v, 0, 65535) : std::nullopt;
            // The comma operator prints the message and then yields false. With the value missing,
            // n is empty as well, so this line follows the "needs a value" message.
            if (!n) return std::cerr << "house-ad-server: --port takes 0..65535\n", false;
            o.port = *n;
        } else if (a == "--bind") {
            auto v = value("--bind");
            if (!v) return false;
            // The text is compared literally, so "localhost" is refused too.
            if (*v != "127.0.0.1")
                return std::cerr << "house-ad-server: only 127.0.0.1 (loopback) may be bound\n", false;
            o.bind = *v;
        } else if (a == "--samples") {
            auto v = value("--samples");
            if (!v) return false;
            o.samples = *v;
        } else if (a == "--status") {
            auto v = value("--status");
            auto n = v ? ParseInt(*v, 100, 599) : std::nullopt;
            if (!n) return std::cerr << "house-ad-server: --status takes 100..599\n", false;
            o.status = *n;
        } else if (a == "--delay-ms") {
            auto v = value("--delay-ms");
            auto n = v ? ParseInt(*v, 0, MaxDelayMs) : std::nullopt;
            if (!n) return std::cerr << "house-ad-server: --delay-ms takes 0.." << MaxDelayMs << "\n", false;
            o.delayMs = *n;
        } else if (a == "--malformed") {
            o.malformed = true;
        } else if (a == "--huge") {
            o.huge = true;
        } else if (a == "--bad-image") {
            o.badImage = true;
        } else {
            std::cerr << "house-ad-server: unknown argument " << a << "\n";
            return false;
        }
    }
    return true;
}

// Reads the whole file into memory, byte for byte. nullopt means the file could not be opened; an
// empty file gives an empty string, which callers treat as success.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The id becomes part of a file path. With no dot or slash allowed, that path stays directly
// inside the samples folder. The empty check matters because the route's pattern also matches a
// missing id.
bool IsImageId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// Shared by all threads: set when the server is to stop, and polled by Delay and SendHuge so that
// requests in progress end early.
std::atomic<bool> stopping{false};

// Sleeps in short steps so a stop request is not held up by a slow answer.
void Delay(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The library calls the provider again and again, with offset counting the body bytes sent so far,
// until done() is called. The body is nothing but the letter x, so it is neither JSON nor a
// picture, whatever type is announced.
void SendHuge(httplib::Response& res, const char* type) {
    res.set_chunked_content_provider(type, [](size_t offset, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'x');
        // Checking offset first also keeps the subtraction below from wrapping around, as both
        // sides are unsigned.
        if (offset >= HugeBytes || stopping) {
            sink.done();
            return true;
        }
        const size_t n = std::min(block.size(), HugeBytes - offset);
        return sink.write(block.data(), n);
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (!Parse(argc, argv, o, help)) {
        Usage(std::cerr);
        return 2;
    }
    if (help) {
        Usage(std::cout);
        return 0;
    }
    // Only checks that the file can be opened; the text is dropped. The handler reads it again for
    // each request, so edits show up without a restart.
    if (!ReadFile(o.samples + "/appinfo.json")) {
        std::cerr << "house-ad-server: no appinfo.json in " << o.samples << "\n";
        return 1;
    }

    // SIGINT/SIGTERM are taken by one thread that stops the server; the others never see them.
    sigset_t signals;
    // New threads inherit the signal mask, so this has to come before the server or the watcher
    // starts any. A thread left unblocked could receive SIGTERM and the default action would end
    // the process.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    httplib::Server server;
    // A stop waits for idle keep-alive connections to time out; keep that wait short.
    server.set_keep_alive_timeout(1);
    // The library's default shares the port (SO_REUSEPORT): a second server, say one answering
    // 500, would then quietly split the requests with the first. Refuse a taken port instead.
    server.set_socket_options([](int sock) {
        int yes = 1;
        // Lets a restarted server bind while old connections on the port are still winding down.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The browser build's page comes from another origin (its own server): every reply lets it read.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    std::mutex logMutex;
    server.set_logger([&logMutex](const httplib::Request& req, const httplib::Response& res) {
        // Requests finish on several threads; the lock keeps each log line in one piece, and endl
        // flushes it at once for a reader on a pipe.
        std::lock_guard lock(logMutex);
        std::cout << req.method << " " << req.target << " " << res.status << std::endl;
    });

    // Both handlers call this first and return at once when it gives true, since the response is
    // then complete. The delay comes before the status, so the two combine: a delay of 2000 with
    // status 503 waits two seconds and then sends 503.
    auto misbehave = [&o](httplib::Response& res) {
        if (o.delayMs > 0) Delay(o.delayMs);
        if (o.status != 0) {
            res.status = o.status;
            res.set_content("simulated error " + std::to_string(o.status) + "\n", "text/plain");
            return true;
        }
        return false;
    };

    server.Get("/appinfo", [&](const httplib::Request& req, httplib::Response& res) {
        if (misbehave(res)) return;
        // Stops at the first missing key: a request without os and lang is told only about os.
        for (const char* key : {"bundle_identifier", "os", "lang"})
            if (!req.has_param(key)) {
                res.status = 400;
                res.set_content(std::string("missing query value ") + key + "\n", "text/plain");
                return;
            }
        // Comes before the malformed check, so with both options set the huge body wins.
        if (o.huge) return SendHuge(res, "application/json");
        if (o.malformed) return res.set_content("{\"title\": \"Moon Drift\", \"is_open\": ", "application/json");
        auto record = ReadFile(o.samples + "/appinfo.json");
        if (!record) {
            res.status = 500;
            return res.set_content("appinfo.json is gone\n", "text/plain");
        }
        res.set_content(*record, "application/json");
    });

    // The pattern takes anything after the prefix, including nothing or further slashes, so
    // "/appimage/a/b" arrives here with the id "a/b" and gets a 400 from the check below.
    server.Get(R"(/appimage/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        if (misbehave(res)) return;
        const std::string id = req.matches[1];
        if (!IsImageId(id)) {
            res.status = 400;
            return res.set_content("bad image id\n", "text/plain");
        }
        if (o.huge) return SendHuge(res, "image/png");
        // The type still says PNG, so the client finds out only when it decodes the bytes.
        if (o.badImage) return res.set_content("this is not a picture\n", "image/png");
        auto picture = ReadFile(o.samples + "/" + id + ".png");
        if (!picture) {
            res.status = 404;
            return res.set_content("no picture " + id + "\n", "text/plain");
        }
        res.set_content(*picture, "image/png");
    });

    int port = o.port;
    // Binding is separate from listening so that the port the system picked is known and can be
    // printed before the call that blocks.
    if (port == 0) {
        port = server.bind_to_any_port(o.bind);
        if (port <= 0) {
            std::cerr << "house-ad-server: cannot listen on " << o.bind << "\n";
            return 1;
        }
    } else if (!server.bind_to_port(o.bind, port)) {
        std::cerr << "house-ad-server: cannot listen on " << o.bind << ":" << port << " (" << std::strerror(errno)
                  << ")\n";
        return 1;
    }
    std::cout << "house-ad-server: listening on http://" << o.bind << ":" << port << "/" << std::endl;

    std::thread signalWatcher([&server, signals] {
        int sig = 0;
        sigwait(&signals, &sig);
        // Set before stop(), so that handlers still sleeping or sending a huge body finish soon
        // and do not hold up the shutdown.
        stopping = true;
        server.stop();
    });
    server.listen_after_bind();
    // Stopped by other means than a signal: wake the watcher so it can be joined.
    if (!stopping) {
        stopping = true;
        // The signal is blocked in the watcher too, so it stays pending until sigwait takes it and
        // does not end the process, even if the watcher has not reached sigwait yet.
        pthread_kill(signalWatcher.native_handle(), SIGTERM);
    }
    // The watcher uses server by reference, so it must end before main's locals are destroyed;
    // destroying a thread that was not joined would also terminate the program.
    signalWatcher.join();
    return 0;
}
