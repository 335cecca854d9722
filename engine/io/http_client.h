// HTTP(S) requests on libcurl's multi interface. Nothing blocks: the main loop calls
// poll() once per frame, and results arrive through the request's callback and the
// client's signal. TLS peers are always verified. libcurl is opened by the first request
// (engine/io/curl_library.h); without it requests fail to start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

class SceneTree;

enum class HttpResult {
    Success,  // the exchange completed; look at the status
    CantResolve,
    CantConnect,
    TlsFailed,  // handshake failed or the peer's certificate is not trusted
    Timeout,
    Truncated,    // the connection ended before the announced length
    WriteFailed,  // a download could not be written
    TooLarge,     // the answer ran past the bytes the request allows; stopped there
    TooSlow,      // the answer came slower than the request allows for too long
    Failed,       // anything else
};

struct HttpResponse {
    HttpResult result = HttpResult::Failed;
    long status = 0;    // 0 when the exchange did not complete
    std::string body;   // empty for downloads
    std::string error;  // libcurl's explanation when result is not Success
    bool ok() const { return result == HttpResult::Success && status >= 200 && status < 300; }
    // The body as JSON; nullopt when it does not parse.
    std::optional<nlohmann::json> json() const;
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    double timeout_sec = 0.0;  // 0 = none
    bool https_only = false;   // refuse plain http, redirects included
    // The most the answer's body may hold; past it the request ends as TooLarge. Every
    // request is bounded: a server must never decide how much memory we fill.
    std::int64_t max_body_bytes = DEFAULT_MAX_BODY_BYTES;

    static constexpr std::int64_t DEFAULT_MAX_BODY_BYTES = 4 << 20;

    static HttpRequest get(std::string url, std::vector<std::string> headers = {}, double timeout_sec = 0.0);
    static HttpRequest post(std::string url, std::string body, std::vector<std::string> headers = {},
                            double timeout_sec = 0.0);
    // A POST with the JSON text of body and "Content-Type: application/json".
    static HttpRequest post_json(std::string url, const nlohmann::json& body, std::vector<std::string> headers = {},
                                 double timeout_sec = 0.0);
};

// Bounds on a download. Every bound is on unless the caller asks for none: a zero leaves it off.
struct DownloadLimits {
    // The body, announced or not: past it the download ends as TooLarge.
    std::int64_t max_bytes = std::int64_t{64} << 20;
    double timeout_sec = 600.0;  // the whole transfer, connecting included: then Timeout
    // Slower than min_bytes_per_sec for slow_sec seconds in a row (a stalled server) ends as TooSlow.
    std::int64_t min_bytes_per_sec = 1024;
    int slow_sec = 30;
};

using HttpRequestId = std::uint64_t;  // 0 = none

class HttpClient : public Tracked {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;

    // A file of trusted certificates used instead of the system's (tests bring their own).
    void set_ca_bundle(std::filesystem::path pem_file) { ca_bundle_ = std::move(pem_file); }

    // Starts a request; 0 when it could not be started (bad URL, no curl handle, no libcurl).
    HttpRequestId request(HttpRequest req, Callback done = {});
    // Streams the answer into `file`: written to "<file>.part" and renamed over `file`
    // only after a complete 2xx answer; anything else, a broken limit too, leaves no file.
    HttpRequestId download(std::string url, std::filesystem::path file, std::vector<std::string> headers = {},
                           Callback done = {}, DownloadLimits limits = {});
    // Drops a request in flight without calling back; a partial download is removed.
    bool cancel(HttpRequestId id);
    bool is_active(HttpRequestId id) const;
    std::size_t active_count() const { return transfers_.size(); }

    // Bytes received so far and the announced length (-1 when not announced yet).
    struct Progress {
        std::int64_t received_bytes = 0;
        std::int64_t total_bytes = -1;
    };
    std::optional<Progress> progress(HttpRequestId id) const;

    // Moves every transfer on without waiting, and delivers those that ended.
    void poll();
    // Polls at the start of every frame of the tree, for as long as the client lives.
    void attach(SceneTree& tree);

    Signal<HttpRequestId, const HttpResponse&> request_completed;

    struct Transfer;  // one request in flight; internal to the client

private:
    // Loads libcurl and makes the multi handle on the first request; false when it cannot.
    bool started();
    HttpRequestId start(std::unique_ptr<Transfer> t);
    void finish(Transfer& t, int curl_code);

    void* multi_ = nullptr;  // CURLM*, made by the first request
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::filesystem::path ca_bundle_;
    HttpRequestId next_id_ = 1;
};

// One request at a time with a fixed time-out, like a channel a service keeps for its
// posts; several channels run at once on one client. Cancels its request when destroyed.
class HttpChannel {
public:
    explicit HttpChannel(HttpClient& client, double timeout_sec = 0.0);
    ~HttpChannel();
    HttpChannel(const HttpChannel&) = delete;
    HttpChannel& operator=(const HttpChannel&) = delete;

    void set_timeout_sec(double s) { timeout_sec_ = s; }
    // False while a request is in flight or when it cannot be started.
    bool request(HttpRequest req);
    bool busy() const;
    void cancel();

    Signal<const HttpResponse&> completed;

private:
    WeakRef<HttpClient> client_;
    double timeout_sec_ = 0.0;
    HttpRequestId current_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
