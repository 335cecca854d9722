/*
 * Runs HttpClient against a local HTTPS server over real sockets: plain requests, channels,
 * downloads, limits and certificate checks. The fixture makes a certificate and gives the same
 * file to the server and, as its CA bundle, to the client. A test registers handlers, starts the
 * server, sends requests with a callback and then polls until the answer is there. Handlers run on
 * server threads, so a Gate holds some of them back until the test, or TearDown, opens it.
 */
#include "engine/io/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/scene_tree.h"
#include "engine/io/uri.h"
#include "support/https_server.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpChannel;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;

using test_support::Gate;

// The shared server, started by the test so a failed start stops it there.
class TestServer : public test_support::HttpsTestServer {
public:
    using HttpsTestServer::HttpsTestServer;
    // Hides the base class's start, which returns a bool. ASSERT_TRUE can only be used in a
    // function that returns void.
    void start() { ASSERT_TRUE(HttpsTestServer::start()); }
};

void make_certificate(const std::filesystem::path& cert_file, const std::filesystem::path& key_file) {
    ASSERT_TRUE(test_support::make_certificate(cert_file, key_file));
}

// server_ is created in SetUp because its certificate files have to exist first. It does not
// listen until the test calls start, after the handlers are registered. gate_ is destroyed before
// server_, so handlers that wait on it have to be finished in TearDown.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        make_certificate(dir_.path() / "cert.pem", dir_.path() / "key.pem");
        server_ = std::make_unique<TestServer>(dir_.path() / "cert.pem", dir_.path() / "key.pem");
        // The certificate is made by the test and known to no system store, so without this the
        // client would refuse the server.
        client_.set_ca_bundle(dir_.path() / "cert.pem");
    }
    void TearDown() override {
        // A handler may still be blocked in gate_.wait(), so the gate opens before the server is
        // stopped.
        gate_.open();
        server_->stop();
    }
    // Polls like the main loop would, until `done` holds or five seconds pass.
    bool poll_until(const std::function<bool()>& done) {
        // The condition is checked before the deadline, so a result that came with the last poll
        // still counts. Returning false lets ASSERT_TRUE end the test where an endless loop would
        // hang it.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client_.poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    test_support::TempDir dir_;
    std::unique_ptr<TestServer> server_;
    HttpClient client_;
    Gate gate_;
};

TEST_F(HttpClientTest, GetAndPostOnTwoChannelsAtOnce) {
    auto& http = server_->http();
    http.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_param_value("q") + "|" + req.get_header_value("X-Token"), "text/plain");
    });
    http.Post("/orders", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_content("got " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
    });
    server_->start();

    // Holds characters that separate the parts of a URL and one outside ASCII. The echo matches
    // only if each of them is escaped on the way out and decoded again by the server.
    const std::string value = "a b&c=d/é?#+";
    HttpChannel get_channel(client_, 2.0), post_channel(client_, 2.0);
    std::optional<HttpResponse> got, posted;
    get_channel.completed.connect([&](const HttpResponse& r) { got = r; });
    post_channel.completed.connect([&](const HttpResponse& r) { posted = r; });
    ASSERT_TRUE(
        get_channel.request(HttpRequest::get(server_->url("/echo?q=" + engine::uri_encode(value)), {"X-Token: t-1"})));
    ASSERT_TRUE(post_channel.request(HttpRequest::post_json(server_->url("/orders"), {{"pack", "p1"}})));
    EXPECT_FALSE(get_channel.request(HttpRequest::get(server_->url("/echo")))) << "a channel holds one request";
    // The refused request added nothing, so only the two accepted ones are counted.
    EXPECT_EQ(client_.active_count(), 2u);

    ASSERT_TRUE(poll_until([&] { return got && posted; }));
    EXPECT_EQ(got->result, HttpResult::Success);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, value + "|t-1");
    EXPECT_EQ(posted->status, 201);
    EXPECT_EQ(posted->body, R"(got application/json {"pack":"p1"})");
    EXPECT_FALSE(get_channel.busy());
}

TEST_F(HttpClientTest, SceneTreeFramesPollTheClient) {
    server_->http().Get("/ping",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    server_->start();
    engine::SceneTree tree;
    // Once attached, the client is polled by each tree step, which is why the loop below calls no
    // poll of its own.
    client_.attach(tree);
    std::optional<HttpResponse> r;
    std::vector<engine::HttpRequestId> signalled;
    client_.request_completed.connect([&](engine::HttpRequestId id, const HttpResponse&) { signalled.push_back(id); });
    const auto id =
        client_.request(HttpRequest::get(server_->url("/ping"), {}, 2.0), [&](const HttpResponse& resp) { r = resp; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!r && std::chrono::steady_clock::now() < deadline) {
        tree.step(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "pong");
    // The signal fires once for the request, alongside its own callback, and carries the id that
    // request returned.
    EXPECT_EQ(signalled, (std::vector<engine::HttpRequestId>{id}));
}

TEST_F(HttpClientTest, TimeOutFiresAndCancelDropsTheRequest) {
    server_->http().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // The gate stays shut throughout the test body, so no answer can come within the 0.25
        // second limit of the first request.
        gate_.wait();
        res.set_content("late", "text/plain");
    });
    server_->start();

    std::optional<HttpResponse> timed_out;
    bool cancelled_called = false;
    const auto start = std::chrono::steady_clock::now();
    client_.request(HttpRequest::get(server_->url("/slow"), {}, 0.25), [&](const HttpResponse& r) { timed_out = r; });
    const auto cancelled =
        client_.request(HttpRequest::get(server_->url("/slow")), [&](const HttpResponse&) { cancelled_called = true; });
    // A few polls come first, so that cancel is tried on a request the client has already worked
    // on.
    for (int i = 0; i < 5; ++i) client_.poll();
    EXPECT_TRUE(client_.cancel(cancelled));
    EXPECT_FALSE(client_.is_active(cancelled));
    // The id is forgotten by the first cancel, so the second finds nothing and returns false.
    EXPECT_FALSE(client_.cancel(cancelled));

    ASSERT_TRUE(poll_until([&] { return timed_out.has_value(); }));
    EXPECT_EQ(timed_out->result, HttpResult::Timeout);
    // No response line ever arrived, so there is no status to report.
    EXPECT_EQ(timed_out->status, 0);
    // Shorter than the five seconds of poll_until, so it was the request's own limit that ended
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // One more poll gives a late callback of the cancelled request its chance to show up.
    client_.poll();
    EXPECT_FALSE(cancelled_called);
    EXPECT_EQ(client_.active_count(), 0u);
}

TEST_F(HttpClientTest, DownloadReportsProgressAndAppearsOnlyWhenComplete) {
    const std::size_t size = 256 * 1024;
    std::string payload(size, '\0');
    // The pattern repeats every 251 bytes, which does not fit evenly into power-of-two blocks, so
    // a block written at the wrong place would not compare equal. Bytes 0, 1 and 36 are 0, 7 and
    // 1, as 36 * 7 = 252.
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(i * 7 % 251);
    server_->http().Get("/pack.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size, "application/zip",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Half, then hold until the test has seen the progress.
                                     if (offset == size / 2 && !gate_.wait()) return false;
                                     // The call at offset 0 sends up to 131072, half of the 262144
                                     // bytes; the call at 131072 sends the rest.
                                     const std::size_t end = offset < size / 2 ? size / 2 : size;
                                     sink.write(payload.data() + offset, end - offset);
                                     return true;
                                 });
    });
    server_->start();

    const auto file = dir_.path() / "pack.zip";
    std::optional<HttpResponse> done;
    const auto id = client_.download(server_->url("/pack.zip"), file, {}, [&](const HttpResponse& r) { done = r; });
    ASSERT_NE(id, 0u);
    // With the gate shut only the first half can arrive, so progress rests at 131072 and the
    // checks below look at a state that holds still.
    ASSERT_TRUE(poll_until([&] { return client_.progress(id)->received_bytes >= std::int64_t(size / 2); }));
    EXPECT_EQ(client_.progress(id)->total_bytes, std::int64_t(size));
    EXPECT_LT(client_.progress(id)->received_bytes, std::int64_t(size));
    // The bytes collect under the name with .part added and take the final name at the end, so no
    // half-written pack shows under that name.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "pack.zip.part"));
    gate_.open();

    ASSERT_TRUE(poll_until([&] { return done.has_value(); }));
    EXPECT_TRUE(done->ok()) << done->error;
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, payload);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "pack.zip.part"));
}

TEST_F(HttpClientTest, CutOrRefusedDownloadLeavesNoFile) {
    server_->http().Get("/cut.zip", [](const httplib::Request&, httplib::Response& res) {
        // Announces 100000 bytes but delivers 1000. The client can tell from the announced length
        // that the body is incomplete.
        res.set_content_provider(100000, "application/zip",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;  // the connection drops after the first chunk
                                     sink.write(std::string(1000, 'x').data(), 1000);
                                     return true;
                                 });
    });
    server_->http().Get("/missing.zip", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such pack", "text/plain");
    });
    server_->start();

    struct Case {
        const char* path;
        long status;
    };
    // A transfer that breaks off reports status 0 even though response headers had been sent. A
    // complete answer of 404 keeps its status but does not count as ok either.
    for (const Case c : {Case{"/cut.zip", 0}, Case{"/missing.zip", 404}}) {
        SCOPED_TRACE(c.path);
        const auto file = dir_.path() / "out.zip";
        std::optional<HttpResponse> done;
        client_.download(server_->url(c.path), file, {}, [&](const HttpResponse& r) { done = r; });
        ASSERT_TRUE(poll_until([&] { return done.has_value(); }));
        EXPECT_FALSE(done->ok());
        EXPECT_EQ(done->status, c.status);
        // For the 404 this also means that the error text was not kept as if it were the pack.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.zip.part"));
    }
}

TEST_F(HttpClientTest, ADownloadNeverWritesThroughALinkAtItsPartName) {
    server_->http().Get("/pack.zip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("the pack", "application/zip");
    });
    server_->start();
    const auto outside = dir_.path() / "outside.txt";
    std::ofstream(outside) << "kept";
    const auto file = dir_.path() / "in" / "pack.zip";
    std::filesystem::create_directories(file.parent_path());
    // The link sits exactly where the download puts its temporary file. Opening that name for
    // writing in the ordinary way would follow the link and overwrite outside.txt.
    std::filesystem::create_symlink(outside, dir_.path() / "in" / "pack.zip.part");
    std::optional<HttpResponse> done;
    client_.download(server_->url("/pack.zip"), file, {}, [&](const HttpResponse& r) { done = r; });
    ASSERT_TRUE(poll_until([&] { return done.has_value(); }));
    EXPECT_TRUE(done->ok()) << done->error;
    std::ifstream in(outside);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "kept");
    // If the link itself were renamed into place, the finished download would be a link to
    // outside.txt.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST(DownloadLimitsTest, EveryBoundIsOnUnlessTheCallerAsksForNone) {
    // Built without arguments, as when download is called with no limits. A value above zero in
    // each field means that such a download is still bounded in size, time and speed.
    const engine::DownloadLimits limits;
    EXPECT_GT(limits.max_bytes, 0);
    EXPECT_GT(limits.timeout_sec, 0.0);
    EXPECT_GT(limits.min_bytes_per_sec, 0);
    EXPECT_GT(limits.slow_sec, 0);
}

// Serves bytes without announcing a length, in pieces, until the client goes or `limit`
// bytes are out; counts what the client was sent. `pause` spaces the pieces out.
class Firehose {
public:
    explicit Firehose(std::size_t limit, std::chrono::milliseconds pause = 0ms) : limit_(limit), pause_(pause) {}
    void serve(httplib::Server& http, const std::string& path) {
        http.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            // Chunked answers carry no Content-Length, so the client can learn the size only by
            // counting what arrives.
            res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                const std::string piece(16 * 1024, 'x');
                // Checked before each write, so the total ends on the first multiple of 16 KB at
                // or above the limit.
                if (sent_ >= limit_) {
                    sink.done();
                    return true;
                }
                if (!sink.write(piece.data(), piece.size())) return false;  // the client hung up
                // Counts what was handed to the socket. That can run ahead of what the client has
                // read, so tests compare it with a figure well above the client's bound.
                sent_ += piece.size();
                if (pause_ > 0ms) std::this_thread::sleep_for(pause_);
                return true;
            });
        });
    }
    std::size_t sent() const { return sent_; }

private:
    std::size_t limit_;
    std::chrono::milliseconds pause_;
    // Atomic because server threads add to it while the test thread reads it through sent().
    std::atomic<std::size_t> sent_ = 0;
};

TEST_F(HttpClientTest, AnswersAreCutOffAtTheRequestsBound) {
    // A server that never stops talking: 64 MB unless the client hangs up first.
    Firehose endless(64u << 20);
    endless.serve(server_->http(), "/endless");
    server_->http().Get("/announced", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(200 * 1024, 'y'), "text/plain");
    });
    server_->http().Get("/small", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(64 * 1024, 'z'), "text/plain");
    });
    server_->start();

    struct Case {
        const char* path;
        std::int64_t max_body_bytes;
        HttpResult result;
    };
    const Case cases[] = {
        {"/endless", HttpRequest::DEFAULT_MAX_BODY_BYTES, HttpResult::TooLarge},  // no bound given: the default
        {"/endless", 100 * 1024, HttpResult::TooLarge},
        {"/announced", 100 * 1024, HttpResult::TooLarge},  // refused from its Content-Length
        {"/small", 64 * 1024, HttpResult::Success},        // exactly at the bound is fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + std::to_string(c.max_body_bytes));
        auto req = HttpRequest::get(server_->url(c.path), {}, 5.0);
        // The first case leaves the field untouched, so it runs with the value a new request is
        // built with.
        if (c.max_body_bytes != HttpRequest::DEFAULT_MAX_BODY_BYTES) req.max_body_bytes = c.max_body_bytes;
        std::optional<HttpResponse> r;
        client_.request(req, [&](const HttpResponse& resp) { r = resp; });
        ASSERT_TRUE(poll_until([&] { return r.has_value(); }));
        EXPECT_EQ(r->result, c.result) << r->error;
        if (c.result == HttpResult::TooLarge) {
            EXPECT_TRUE(r->body.empty()) << "no part of a refused answer is handed on";
            EXPECT_NE(r->error.find("larger than"), std::string::npos) << r->error;
        } else {
            // The successful case sends exactly its bound, 65536 bytes, so the bound doubles as
            // the expected size.
            EXPECT_EQ(r->body.size(), static_cast<std::size_t>(c.max_body_bytes));
        }
    }
    // The count adds up both /endless cases and includes bytes still waiting in socket buffers.
    // The check therefore uses 16 MB, a quarter of the 64 MB on offer.
    EXPECT_LT(endless.sent(), 16u << 20) << "the client hung up soon after the bound";
}

TEST_F(HttpClientTest, DownloadsEndAtTheirLimitsAndLeaveNoFile) {
    Firehose endless(64u << 20);
    endless.serve(server_->http(), "/endless.zip");
    // About 160 KB a second: never slow, but it goes on for far longer than allowed.
    Firehose trickle(16u << 20, 100ms);
    // Sending it all would take over 100 seconds: 16 MB is 1024 pieces of 16 KB, with 0.1 seconds
    // after each.
    trickle.serve(server_->http(), "/trickle.zip");
    server_->http().Get("/announced.zip", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(300 * 1024, 'y'), "application/zip");
    });
    server_->http().Get("/stalled.zip", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/zip", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset > 0) {
                gate_.wait();  // then nothing more, until the test ends
                return false;
            }
            // These first bytes get the transfer going, so it later ends for being too slow and
            // not for a missing answer.
            sink.write(std::string(1000, 'x').data(), 1000);
            return true;
        });
    });
    server_->start();

    struct Case {
        const char* path;
        engine::DownloadLimits limits;
        HttpResult result;
    };
    // Each case is set up so that one particular limit ends it. The stalled download has ten
    // seconds in all but only one second of slowness; the trickle keeps well above 1024 bytes a
    // second but has one second in all. Fields that are not named keep their defaults.
    const Case cases[] = {
        {"/endless.zip", {.max_bytes = 256 * 1024}, HttpResult::TooLarge},
        {"/announced.zip", {.max_bytes = 256 * 1024}, HttpResult::TooLarge},
        {"/stalled.zip", {.timeout_sec = 10.0, .min_bytes_per_sec = 1024, .slow_sec = 1}, HttpResult::TooSlow},
        {"/trickle.zip", {.timeout_sec = 1.0, .min_bytes_per_sec = 1024, .slow_sec = 1}, HttpResult::Timeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto file = dir_.path() / "out.zip";
        std::optional<HttpResponse> done;
        const auto start = std::chrono::steady_clock::now();
        client_.download(
            server_->url(c.path), file, {}, [&](const HttpResponse& r) { done = r; }, c.limits);
        ASSERT_TRUE(poll_until([&] { return done.has_value(); }));
        EXPECT_EQ(done->result, c.result) << done->error;
        EXPECT_FALSE(done->ok());
        // Far less than the ten seconds the stalled download is allowed, so there the speed limit
        // must have ended it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.zip.part"));
    }
    EXPECT_LT(endless.sent(), 16u << 20);
}

TEST_F(HttpClientTest, AnHttpsOnlyRequestNeverGoesOutInTheClear) {
    httplib::Server plain;
    // One request per connection, so that no idle connection is left to hold up the shutdown
    // below.
    plain.set_keep_alive_max_count(1);
    std::atomic<int> reached = 0;
    plain.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        res.set_content("in the clear", "text/plain");
    });
    // Binding comes before the serving thread starts, because the port number is needed for the
    // address and the redirect below.
    const int port = plain.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { plain.listen_after_bind(); });
    const std::string plain_url = "http://127.0.0.1:" + std::to_string(port) + "/";
    server_->http().Get("/moved",
                        [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain_url); });
    server_->start();

    struct Case {
        std::string url;
        bool https_only;
        bool answered;
    };
    // In the second case the address asked for is https and only the redirect leads to plain http,
    // so https_only has to hold for each hop. The third case follows the same redirect with plain
    // http allowed, which shows that the redirect itself works.
    for (const Case& c : {Case{plain_url, true, false}, Case{server_->url("/moved"), true, false},
                          Case{server_->url("/moved"), false, true}}) {
        SCOPED_TRACE(c.url + (c.https_only ? " https only" : ""));
        auto req = HttpRequest::get(c.url, {}, 2.0);
        req.https_only = c.https_only;
        std::optional<HttpResponse> r;
        client_.request(req, [&](const HttpResponse& resp) { r = resp; });
        ASSERT_TRUE(poll_until([&] { return r.has_value(); }));
        EXPECT_EQ(r->ok(), c.answered) << r->error;
    }
    // stop makes listen_after_bind return, which join waits for. After the join no handler can
    // still change reached.
    plain.stop();
    serving.join();
    EXPECT_EQ(reached, 1) << "only the request that allowed plain http reached the plain server";
}

TEST_F(HttpClientTest, ServerWithAnUntrustedCertificateIsRefused) {
    // The client trusts only the first certificate; this server shows another one.
    make_certificate(dir_.path() / "other.pem", dir_.path() / "other.key");
    TestServer other(dir_.path() / "other.pem", dir_.path() / "other.key");
    bool reached = false;
    other.http().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("secret", "text/plain");
    });
    other.start();

    std::optional<HttpResponse> r;
    client_.request(HttpRequest::get(other.url("/"), {}, 2.0), [&](const HttpResponse& resp) { r = resp; });
    ASSERT_TRUE(poll_until([&] { return r.has_value(); }));
    EXPECT_EQ(r->result, HttpResult::TlsFailed) << r->error;
    EXPECT_TRUE(r->body.empty());
    // Stopped before reached is looked at, since the handler would set it from a server thread.
    other.stop();
    // The certificate is checked during the TLS handshake, before any HTTP is sent, so the handler
    // must not have run.
    EXPECT_FALSE(reached);
}

TEST(UriEncodeTest, KeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "é" is two bytes in UTF-8, C3 and A9, and each is escaped on its own. A space becomes %20
    // and not "+". The percent sign is escaped as well, so encoding a text twice changes it again:
    // "100%25" would turn into "100%2525".
    for (const Case c : {Case{"abc-_.~XYZ019", "abc-_.~XYZ019"}, Case{"a b", "a%20b"},
                         Case{"&=?#/+", "%26%3D%3F%23%2F%2B"}, Case{"é", "%C3%A9"}, Case{"100%", "100%25"}}) {
        EXPECT_EQ(engine::uri_encode(c.in), c.out) << c.in;
    }
}

}  // namespace
