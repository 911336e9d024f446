// The HTTP client against the development house-advert server on a free loopback port: good
// replies, every failure the server can stage, limits, timeouts, refused addresses and the
// runtime closing under a request; each with the transfers on a thread of their own and on the
// main loop (a build without threads), where no frame may wait for the network.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"
#include "engine/core/Worker.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/ImageRequest.h"
#include "engine/net/NetworkWorker.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/net/HouseAdServerProcess.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpError;
using NetTest::HouseAdServerProcess;

// The server's sample folder, made by the build next to the test programs.
const std::string SamplesDir =
    (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "house-ad-samples").string();

// The values are encoded as the game must do it, but these three hold only characters that need no
// escape. That is why the server's log line in the first test shows them in plain form.
std::string AppInfoUrl(const HouseAdServerProcess& server) {
    return server.Base() + "appinfo?bundle_identifier=" + engine::PercentEncode("jp.example.ondelle") +
           "&os=" + engine::PercentEncode("Unknown") + "&lang=" + engine::PercentEncode("English");
}

// Holds the runtime by pointer so that a test can destroy it midway and put a new one in its
// place.
struct NetTestBase : testing::Test {
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    void SetUp() override { rt->Scenes().CreateScene("Test"); }

    // The longest single Step that PumpUntil ran.
    std::chrono::steady_clock::duration longestStep{};

    // Runs frames (as the game would, with a short sleep standing in for drawing) until done holds
    // or the wall-clock limit passes. Returns whether done held.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // test.
        const auto until = std::chrono::steady_clock::now() + limit;
        // The frame cap is a second bound. With at least 2 ms of sleep in each frame it takes 200
        // s to reach, so the default limit of 10 s ends the loop first.
        for (int frame = 0; frame < 100000; ++frame) {
            if (done()) return true;
            // Checked after done, so a result that arrived in the last Step still counts even if
            // the limit has passed.
            if (std::chrono::steady_clock::now() > until) return false;
            const auto before = std::chrono::steady_clock::now();
            rt->Step(0.02f);
            // Only Step is timed, without the sleep and the caller's done, so a long value means
            // that the engine itself held the frame up. The maximum runs on over several calls of
            // PumpUntil.
            longestStep = std::max(longestStep, std::chrono::steady_clock::now() - before);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
};

// A loopback port that nothing listens on: bound, read back and closed again.
int ClosedPort() {
    // The zeroed address leaves the port at 0, which lets the system choose a free one;
    // getsockname then tells which. Since listen is not called and the socket is closed, a
    // connection to that port is refused at once instead of hanging.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    // The port is stored in network byte order and has to be turned round before it goes into a
    // URL.
    return ntohs(a.sin_port);
}

// Every request test runs with each kind of worker. The worker is made with the runtime's first
// request, after the fixture chose its kind.
struct HttpClientTest : NetTestBase, testing::WithParamInterface<engine::WorkerKind> {
    engine::ScopedWorkerKind kind{GetParam()};
};

// Serves as the test name, or its last part, in both suites, so it must hold only letters, digits
// or underscores.
std::string KindName(engine::WorkerKind kind) { return kind == engine::WorkerKind::Threaded ? "Threaded" : "MainLoop"; }

INSTANTIATE_TEST_SUITE_P(Workers, HttpClientTest,
                         testing::Values(engine::WorkerKind::Threaded, engine::WorkerKind::MainLoop),
                         [](const testing::TestParamInfo<engine::WorkerKind>& info) { return KindName(info.param); });

// Covers the path from the request through the worker to a waiting coroutine, including the rule
// that the coroutine goes on in a later frame than the one that started it.
TEST_P(HttpClientTest, GoodRecordArrivesOnALaterFrameAndCanBeAwaitedFromACoroutine) {
    HouseAdServerProcess server;
    const std::string url = AppInfoUrl(server);

    bool resumed = false;
    long long frameAtStart = -1, frameAtResume = -1;
    engine::HttpResult seen;
    // The coroutine reaches its captures through this lambda object, so fetch and the locals above
    // must outlive it. They do, as the test waits for resumed before it leaves this scope.
    auto fetch = [&]() -> engine::Task {
        auto request = engine::HttpRequest::Get(url);
        co_await request->Wait();
        // Copied out because the request is a local of the coroutine and goes away with it, while
        // the checks run after that.
        seen = request->Result();
        frameAtResume = rt->FrameCount();
        resumed = true;
    };
    // Started inside a frame, as the game starts its requests: a reply that is back before that
    // frame ends must still wait for the next one.
    auto starter = rt->AddFrameCallback(engine::FramePhase::AfterUpdate, [&] {
        // The callback runs in every frame; the frame number stored below doubles as the mark that
        // the request was already started.
        if (frameAtStart >= 0) return;
        frameAtStart = rt->FrameCount();
        rt->Coroutines().Start(fetch());
        EXPECT_FALSE(resumed) << "a request never completes inside the call that starts it";
    });
    ASSERT_TRUE(PumpUntil([&] { return resumed; }));

    // Strictly greater: even a reply over loopback that is back within the same frame may not
    // resume the coroutine there.
    EXPECT_GT(frameAtResume, frameAtStart);
    EXPECT_TRUE(seen.Succeeded()) << seen.errorText;
    EXPECT_EQ(seen.status, 200);
    EXPECT_TRUE(seen.errorText.empty());
    // Parsing throws on a broken body, which fails the test, so no separate check is needed.
    const auto record = nlohmann::json::parse(seen.body);
    EXPECT_EQ(record.at("imageid"), "moon-drift");
    EXPECT_EQ(record.at("is_open"), "1");
    // The server saw the query exactly as sent.
    EXPECT_FALSE(server.WaitForLine("GET /appinfo?bundle_identifier=jp.example.ondelle&os=Unknown&lang=English 200", 2s)
                     .empty());
}

TEST_P(HttpClientTest, PictureIsDecodedBottomRowFirstAtItsOwnSize) {
    HouseAdServerProcess server;
    auto request = engine::ImageRequest::Get(server.Base() + "appimage/moon-drift");
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    const auto& result = request->Result();
    ASSERT_TRUE(result.Succeeded()) << result.errorText;
    EXPECT_EQ(result.status, 200);

    // The engine's own file decoder is the reference for size and row order.
    const auto expected = engine::Texture2D::LoadFile(SamplesDir + "/moon-drift.png");
    // ASSERT, because the lines below go through this pointer.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(result.texture->Width(), expected->Width());
    EXPECT_EQ(result.texture->Height(), expected->Height());
    // A picture one pixel wide would make the comparison of the pixels prove little.
    EXPECT_GT(expected->Width(), 1);
    // Compares the whole pixel buffers, so a flipped row order or a wrong channel order would show
    // here.
    EXPECT_TRUE(result.texture->Pixels() == expected->Pixels());
    // The picture is lighter at the top (surface) than at the bottom (deep water).
    EXPECT_GT(result.texture->GetPixel(2, expected->Height() - 1).b, result.texture->GetPixel(2, 0).b);
}

// The limit is inclusive: a body of exactly maxBodyBytes passes, and one byte more is refused.
TEST_P(HttpClientTest, SizeLimitIsExactForADeclaredLength) {
    HouseAdServerProcess server;
    const std::string url = AppInfoUrl(server);
    // Opened at the end, so tellg gives the file size directly.
    std::ifstream in(SamplesDir + "/appinfo.json", std::ios::binary | std::ios::ate);
    const size_t size = static_cast<size_t>(in.tellg());
    // An empty sample would make size - 1 below wrap round to the largest value, and the refused
    // request would have no limit at all.
    ASSERT_GT(size, 10u);

    engine::HttpOptions fits, oneShort;
    fits.maxBodyBytes = size;
    oneShort.maxBodyBytes = size - 1;
    auto ok = engine::HttpRequest::Get(url, fits);
    auto refused = engine::HttpRequest::Get(url, oneShort);
    // Both requests run side by side under one pump, so the refusal of one must not disturb the
    // other.
    ASSERT_TRUE(PumpUntil([&] { return ok->IsDone() && refused->IsDone(); }));
    EXPECT_TRUE(ok->Result().Succeeded()) << ok->Result().errorText;
    EXPECT_EQ(ok->Result().body.size(), size);
    EXPECT_EQ(refused->Result().error, HttpError::TooLarge);
    // A refused body is dropped as a whole; the caller does not get the part that fitted.
    EXPECT_TRUE(refused->Result().body.empty());
}

// Each way the server can fail, staged by its flags, and what the client makes of it.
struct FailureCase {
    // Becomes part of the test name, so it may not hold spaces or punctuation.
    const char* name;
    std::vector<std::string> flags;
    bool picture;
    // The 15 s used by most cases is longer than PumpUntil waits, so only the 400 ms case can end
    // by its timeout.
    std::chrono::milliseconds totalTimeout;
    HttpError error;
    long status;
    const char* errorContains;
};

// The parameter pairs a failure with a worker kind; the kind is element 1 and is applied before
// the test body can make a request.
class ServerFailureTest : public NetTestBase,
                          public testing::WithParamInterface<std::tuple<FailureCase, engine::WorkerKind>> {
protected:
    engine::ScopedWorkerKind kind{std::get<1>(GetParam())};
};

// Runs one staged failure through the record or the picture request, gathers both results into the
// same locals and then checks them in one place.
TEST_P(ServerFailureTest, EndsWithOneClearOutcomeWithoutHoldingFramesUp) {
    const FailureCase& c = std::get<0>(GetParam());
    HouseAdServerProcess server(c.flags);
    // Pictures start from their own defaults because their size limit differs: the cases expect
    // 4194304 bytes for a picture and 65536 for a record. Only the timeout is replaced.
    engine::HttpOptions options = c.picture ? engine::ImageRequest::DefaultOptions() : engine::HttpOptions{};
    options.totalTimeout = c.totalTimeout;

    const auto start = std::chrono::steady_clock::now();
    // Counts calls of the done check. The first comes before any Step, so a count above 1 means
    // that at least one frame ran while the request was open.
    long long frames = 0;
    std::function<bool()> done;
    engine::HttpError error{};
    long status = -1;
    std::string errorText, body;
    if (c.picture) {
        auto r = engine::ImageRequest::Get(server.Base() + "appimage/moon-drift", options);
        ASSERT_TRUE(PumpUntil([&] {
            ++frames;
            return r->IsDone();
        }));
        error = r->Result().error;
        status = r->Result().status;
        errorText = r->Result().errorText;
        // A failed picture request gives no texture, even where the reply had status 200.
        EXPECT_EQ(r->Result().texture, nullptr);
    } else {
        auto r = engine::HttpRequest::Get(AppInfoUrl(server), options);
        ASSERT_TRUE(PumpUntil([&] {
            ++frames;
            return r->IsDone();
        }));
        error = r->Result().error;
        status = r->Result().status;
        errorText = r->Result().errorText;
        body = r->Result().body;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(error, c.error) << errorText;
    EXPECT_EQ(status, c.status);
    EXPECT_NE(errorText.find(c.errorContains), std::string::npos) << errorText;
    // The slow server sits on its reply for 8 s, so ending within 4 s shows that the client gave
    // up by itself.
    EXPECT_LT(elapsed, 4s) << "the limit or timeout must end the transfer early";
    EXPECT_GT(frames, 1) << "frames go on while the request runs";
    // Matters most for the MainLoop kind, where the transfers advance inside Step and a blocking
    // call would stretch that frame.
    EXPECT_LT(longestStep, 500ms) << "a frame waited for the network";
    if (c.error == HttpError::TooLarge) {
        // The picture branch leaves body empty, so this check bears on records: no part of an
        // oversized reply is handed out.
        EXPECT_TRUE(body.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ServerFailureTest,
    testing::Combine(
        testing::Values(
            FailureCase{"Status500", {"--status", "500"}, false, 15s, HttpError::Status, 500, "HTTP status 500"},
            FailureCase{"PictureStatus500", {"--status", "500"}, true, 15s, HttpError::Status, 500, "HTTP status 500"},
            FailureCase{"HugeRecord", {"--huge"}, false, 15s, HttpError::TooLarge, 200, "65536 bytes refused"},
            FailureCase{"HugePicture", {"--huge"}, true, 15s, HttpError::TooLarge, 200, "4194304 bytes refused"},
            FailureCase{"SlowReply", {"--delay-ms", "8000"}, false, 400ms, HttpError::Timeout, 0, "Timeout"},
            FailureCase{"NotAPicture", {"--bad-image"}, true, 15s, HttpError::Picture, 200, "picture does not decode"}),
        testing::Values(engine::WorkerKind::Threaded, engine::WorkerKind::MainLoop)),
    [](const testing::TestParamInfo<std::tuple<FailureCase, engine::WorkerKind>>& info) {
        // Joins both parts, as in "SlowReplyMainLoop". The six cases with two kinds each give
        // twelve distinct names.
        return std::string(std::get<0>(info.param).name) + KindName(std::get<1>(info.param));
    });

// The client does not judge the content: broken JSON with status 200 is a success, and whoever
// parses the body has to cope with it.
TEST_P(HttpClientTest, MalformedRecordIsPassedThroughAsTheBody) {
    HouseAdServerProcess server({"--malformed"});
    auto request = engine::HttpRequest::Get(AppInfoUrl(server));
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->Result().Succeeded()) << request->Result().errorText;
    EXPECT_EQ(request->Result().status, 200);
    EXPECT_FALSE(request->Result().body.empty());
    // accept only answers whether the text is valid JSON and does not throw as parse does.
    EXPECT_FALSE(nlohmann::json::accept(request->Result().body));
}

TEST_P(HttpClientTest, RefusedConnectionIsOneTransportError) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/appinfo?os=Unknown";
    auto request = engine::HttpRequest::Get(url);
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }, 8s));
    EXPECT_EQ(request->Result().error, HttpError::Transport);
    EXPECT_EQ(request->Result().status, 0);
    EXPECT_NE(request->Result().errorText.find("connect"), std::string::npos) << request->Result().errorText;
    // The failed transfer must leave the worker's count, or it would be taken as still running.
    EXPECT_EQ(rt->Service<engine::NetworkWorker>().Pending(), 0u);
}

TEST_P(HttpClientTest, OnlyHttpAndHttpsAddressesAreRequested) {
    // Besides other schemes these are near misses: one slash instead of two, no host, an empty
    // host before the path, and an address without any scheme.
    const std::vector<std::string> refused = {"ftp://127.0.0.1/appinfo",
                                              "file:///etc/passwd",
                                              "gopher://127.0.0.1:70/",
                                              "HTTP:/127.0.0.1/",
                                              "http://",
                                              "http:///appinfo",
                                              "127.0.0.1:3000/appinfo",
                                              "javascript:alert(1)",
                                              ""};
    for (const auto& url : refused) {
        auto r = engine::HttpRequest::Get(url);
        auto i = engine::ImageRequest::Get(url);
        // No Step runs in between, so the refusal has to be complete when Get returns, unlike the
        // errors that come from a transfer.
        EXPECT_TRUE(r->IsDone() && i->IsDone()) << url;
        EXPECT_EQ(r->Result().error, HttpError::InvalidUrl) << url;
        EXPECT_EQ(i->Result().error, HttpError::InvalidUrl) << url;
    }
    // The worker is made with the first request that needs it. Finding none after all these calls
    // proves that the address is checked before that.
    EXPECT_EQ(rt->FindService<engine::NetworkWorker>(), nullptr) << "no transfer was ever started";

    // Only the check is called here, so nothing goes out to these addresses. The capital HTTPS
    // shows that the case of the scheme does not matter.
    for (const char* url : {"http://127.0.0.1:3000/", "HTTPS://example.org/x", "http://localhost/appinfo?a=b"})
        EXPECT_TRUE(engine::IsHttpUrl(url)) << url;
}

TEST_P(HttpClientTest, ClosingTheRuntimeCancelsRequestsInFlight) {
    HouseAdServerProcess slow({"--delay-ms", "10000"});
    auto record = engine::HttpRequest::Get(AppInfoUrl(slow));
    auto picture = engine::ImageRequest::Get(slow.Base() + "appimage/moon-drift");
    // Let the transfers reach the server, which now sits on them.
    for (int i = 0; i < 10; ++i) {
        // Ten rounds with 20 ms of sleep give the transfers at least 200 ms, far less than the 10
        // s delay of the server.
        rt->Step(0.02f);
        std::this_thread::sleep_for(20ms);
    }
    // Makes sure that the requests are still open; finished ones would show nothing about
    // cancelling.
    ASSERT_FALSE(record->IsDone());
    ASSERT_FALSE(picture->IsDone());

    const auto start = std::chrono::steady_clock::now();
    // The test's own handles keep both request objects alive, so their results can be read after
    // the runtime is gone.
    rt.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "closing must not wait for the slow reply";
    // No frame can run any more, so the requests must have been completed during the destruction
    // itself. Code that waits for IsDone is thus not left hanging.
    ASSERT_TRUE(record->IsDone());
    ASSERT_TRUE(picture->IsDone());
    EXPECT_EQ(record->Result().error, HttpError::Cancelled);
    EXPECT_EQ(picture->Result().error, HttpError::Cancelled);

    // A new runtime gets a fresh worker that works.
    rt = std::make_unique<engine::Runtime>();
    HouseAdServerProcess good;
    // SetUp does not run again, so this runtime has no scene; a request works without one.
    auto again = engine::HttpRequest::Get(AppInfoUrl(good));
    ASSERT_TRUE(PumpUntil([&] { return again->IsDone(); }));
    EXPECT_TRUE(again->Result().Succeeded()) << again->Result().errorText;
}

// Letters, digits and - . _ ~ stay as they are, and each other byte becomes % with two capital hex
// digits. A space turns into %20 and not into a plus sign.
TEST(PercentEncode, QueryValues) {
    // The encoding goes byte by byte, so a character of three UTF-8 bytes gives three escapes, and
    // a lone 0xFF is encoded without a check for valid UTF-8. The zero byte needs an explicit
    // length, as a plain literal would stop after "a".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"jp.example.ondelle", "jp.example.ondelle"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&=?/#+%", "%26%3D%3F%2F%23%2B%25"},
        {"Serbo Croatian&os=iOS", "Serbo%20Croatian%26os%3DiOS"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},  // two Japanese characters in UTF-8
        {std::string("a\0b", 3), "a%00b"},
        {"\n\x7F\xFF", "%0A%7F%FF"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(engine::PercentEncode(in), out) << in;
}

}  // namespace
