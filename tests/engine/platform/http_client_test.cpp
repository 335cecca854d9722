#include "engine/platform/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/scene_tree.h"
#include "engine/platform/uri.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpChannel;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpResult;

// A self-signed certificate for 127.0.0.1, made fresh for each run.
void make_certificate(const std::filesystem::path& cert_file, const std::filesystem::path& key_file) {
    // An ASSERT in a helper leaves only the helper: after a failure here the caller carries on,
    // with the test already marked as failed.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* x = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extensions added below.
    X509_set_version(x, 2);
    // The mask clears the top bit, so the serial number is never negative, even where long has 32
    // bits.
    ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(std::random_device{}() & 0x7fffffff));
    // Valid from a minute ago until an hour from now, so a small clock difference does not make it
    // "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject, together with signing by its own key below, is what makes the
    // certificate self-signed.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // An address is matched against the IP entry of the alternative names, not against the common
    // name. CA:TRUE lets the same certificate stand as the authority in the client's bundle.
    for (const auto& [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        ASSERT_NE(ext, nullptr);
        // -1 appends at the end. X509_add_ext stores a copy, so this function still owns ext and
        // has to free it.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field and extension set above. The
    // return value is the signature's length, 0 on failure.
    ASSERT_GT(X509_sign(x, key, EVP_sha256()), 0);
    std::FILE* f = std::fopen(cert_file.c_str(), "wb");
    PEM_write_X509(f, x);
    std::fclose(f);
    f = std::fopen(key_file.c_str(), "wb");
    // No cipher and no passphrase: the key is written unencrypted, so the server can load it
    // without asking for one.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    EVP_PKEY_free(key);
}

// Lets a handler hold its answer until the test releases it (always within a bound).
class Gate {
public:
    // The flag changes under the mutex, so a waiter cannot miss the wake-up between testing it and
    // going to sleep. A gate never closes again: later waits return at once.
    void open() {
        std::lock_guard l(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Returns true once the gate is open, also when it was opened before the call, and false if
    // the limit runs out first. The predicate absorbs spurious wake-ups.
    bool wait(std::chrono::milliseconds limit = 5000ms) {
        std::unique_lock l(m_);
        return cv_.wait_for(l, limit, [&] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Owns the listening thread. Register handlers through http(), then call start(); url() gives a
// usable address only after that, since the port is 0 until the bind.
class TestServer {
public:
    TestServer(const std::filesystem::path& cert, const std::filesystem::path& key)
        : server_(cert.c_str(), key.c_str()) {
        // One request per connection, so stopping never waits out a kept-alive one.
        server_.set_keep_alive_max_count(1);
    }
    ~TestServer() { stop(); }
    httplib::SSLServer& http() { return server_; }
    void start() {
        // Binding happens on the calling thread, so port_ is already known when start() returns;
        // only the accept loop moves to the new thread.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits in 1 ms naps, at most 2000 of them, because the new thread may not have entered
        // its loop yet.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server_.is_running());
    }
    void stop() {
        // The loop has to be told to end before the join, or the join would block. The joinable()
        // test lets stop() run twice, as it does when TearDown and then the destructor call it.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        make_certificate(dir_.path() / "cert.pem", dir_.path() / "key.pem");
        server_ = std::make_unique<TestServer>(dir_.path() / "cert.pem", dir_.path() / "key.pem");
        client_.set_ca_bundle(dir_.path() / "cert.pem");
    }
    void TearDown() override {
        // The gate opens first: a handler still waiting in it would otherwise hold up stop() until
        // its five-second limit.
        gate_.open();
        server_->stop();
    }
    // Polls like the main loop would, until `done` holds or five seconds pass.
    bool poll_until(const std::function<bool()>& done) {
        // The condition is tested before each poll, so one that already holds returns true without
        // polling. On a timeout the result is false and the caller's ASSERT ends the test.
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

    // Unencoded, '&' would end the parameter, '#' would start a fragment and '+' could be read as
    // a space. Getting the same text back in the echo shows that the encoding survives the round
    // trip.
    const std::string value = "a b&c=d/é?#+";
    HttpChannel get_channel(client_, 2.0), post_channel(client_, 2.0);
    std::optional<HttpResponse> got, posted;
    get_channel.completed.connect([&](const HttpResponse& r) { got = r; });
    post_channel.completed.connect([&](const HttpResponse& r) { posted = r; });
    ASSERT_TRUE(
        get_channel.request(HttpRequest::get(server_->url("/echo?q=" + engine::uri_encode(value)), {"X-Token: t-1"})));
    ASSERT_TRUE(post_channel.request(HttpRequest::post_json(server_->url("/orders"), {{"pack", "p1"}})));
    EXPECT_FALSE(get_channel.request(HttpRequest::get(server_->url("/echo")))) << "a channel holds one request";
    // The refused third request must not be counted, nor disturb the one that the channel already
    // holds.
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
    client_.attach(tree);
    std::optional<HttpResponse> r;
    std::vector<engine::HttpRequestId> signalled;
    client_.request_completed.connect([&](engine::HttpRequestId id, const HttpResponse&) { signalled.push_back(id); });
    const auto id =
        client_.request(HttpRequest::get(server_->url("/ping"), {}, 2.0), [&](const HttpResponse& resp) { r = resp; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // poll_until() is not used here, because it polls the client itself and would hide a failure
    // of attach(). Only tree.step() may drive the request.
    while (!r && std::chrono::steady_clock::now() < deadline) {
        tree.step(1.0 / 60.0);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "pong");
    // One entry with the right id: the signal fires once, in addition to the request's own
    // callback.
    EXPECT_EQ(signalled, (std::vector<engine::HttpRequestId>{id}));
}

TEST_F(HttpClientTest, TimeOutFiresAndCancelDropsTheRequest) {
    server_->http().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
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
    // A few polls come first, so that the cancel meets a request that has been given the chance to
    // start.
    for (int i = 0; i < 5; ++i) client_.poll();
    EXPECT_TRUE(client_.cancel(cancelled));
    EXPECT_FALSE(client_.is_active(cancelled));
    // Cancelling works once; after that the id is no longer active and the answer is false.
    EXPECT_FALSE(client_.cancel(cancelled));

    ASSERT_TRUE(poll_until([&] { return timed_out.has_value(); }));
    EXPECT_EQ(timed_out->result, HttpResult::Timeout);
    // The handler is still waiting at the gate, so no status line has arrived and the status stays
    // 0.
    EXPECT_EQ(timed_out->status, 0);
    // Three seconds is well below the gate's five, so a late answer from the handler cannot pass
    // for the 0.25 s timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    // One more poll gives a callback wrongly kept for the cancelled request the chance to show
    // itself.
    client_.poll();
    EXPECT_FALSE(cancelled_called);
    EXPECT_EQ(client_.active_count(), 0u);
}

TEST_F(HttpClientTest, DownloadReportsProgressAndAppearsOnlyWhenComplete) {
    const std::size_t size = 256 * 1024;
    std::string payload(size, '\0');
    // The pattern repeats every 251 bytes, which does not divide the size, so misplaced blocks
    // show up. The second half starts at byte 131072, with 131072 * 7 % 251 = 99, where the first
    // half starts with 0.
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(i * 7 % 251);
    server_->http().Get("/pack.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(size, "application/zip",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Half, then hold until the test has seen the progress.
                                     if (offset == size / 2 && !gate_.wait()) return false;
                                     // The first call, at offset 0, sends bytes 0 to 131071. The
                                     // next comes at offset 131072, passes the gate and sends the
                                     // rest.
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
    // progress(id) can be dereferenced here because the gate keeps the second half back, so the
    // download is still active.
    ASSERT_TRUE(poll_until([&] { return client_.progress(id)->received_bytes >= std::int64_t(size / 2); }));
    EXPECT_EQ(client_.progress(id)->total_bytes, std::int64_t(size));
    EXPECT_LT(client_.progress(id)->received_bytes, std::int64_t(size));
    // Until the last byte is in, the data sits beside the target under a ".part" name, and nobody
    // can mistake half a file for a whole one.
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
        // The promised length is 100000 bytes but only 1000 are sent, so the client can tell that
        // the body is cut short.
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
        // The status the response must carry: 0 for the cut transfer, although its headers had
        // arrived, and the server's own code for the refusal.
        const char* path;
        long status;
    };
    for (const Case c : {Case{"/cut.zip", 0}, Case{"/missing.zip", 404}}) {
        SCOPED_TRACE(c.path);
        // Both cases share one target name, so anything left behind by the first would also fail
        // the second.
        const auto file = dir_.path() / "out.zip";
        std::optional<HttpResponse> done;
        client_.download(server_->url(c.path), file, {}, [&](const HttpResponse& r) { done = r; });
        ASSERT_TRUE(poll_until([&] { return done.has_value(); }));
        EXPECT_FALSE(done->ok());
        EXPECT_EQ(done->status, c.status);
        // The 404 has a body, "no such pack", which must not end up on disk as if it were the
        // pack.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(dir_.path() / "out.zip.part"));
    }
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
    // The failure comes during the handshake, before any HTTP request is sent, which is why the
    // handler must not run.
    EXPECT_EQ(r->result, HttpResult::TlsFailed) << r->error;
    EXPECT_TRUE(r->body.empty());
    // Stopping joins the server's thread before `reached` is read, since a handler would write it
    // from the server's side.
    other.stop();
    EXPECT_FALSE(reached);
}

TEST(UriEncodeTest, KeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding works on bytes: "é" is two bytes in UTF-8 and gives two escapes. The percent sign
    // is escaped as well, so "100%" cannot be misread as the start of an escape.
    for (const Case c : {Case{"abc-_.~XYZ019", "abc-_.~XYZ019"}, Case{"a b", "a%20b"},
                         Case{"&=?#/+", "%26%3D%3F%23%2F%2B"}, Case{"é", "%C3%A9"}, Case{"100%", "100%25"}}) {
        EXPECT_EQ(engine::uri_encode(c.in), c.out) << c.in;
    }
}

}  // namespace
