/*
 * Runs HTTP requests and downloads side by side on one curl multi handle, driven from the main
 * loop. request() and download() each fill a Transfer and pass it to start(), which sets the
 * shared options, adds the handle to the multi handle and files the Transfer under its id. poll()
 * lets curl work, and curl calls on_write and on_progress from inside that call. A transfer that
 * ended leaves the map first; then finish() builds the response, runs the callback and emits the
 * signal. HttpChannel sits on top and keeps one request going at a time.
 */
#include "engine/io/http_client.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_tree.h"
#include "engine/io/curl_library.h"
#include "engine/io/json_store.h"

namespace engine {

namespace {

// The table of a client that has started curl: only such a client has transfers or a multi handle.
const CurlLibrary& api() { return *curl_library(); }

}  // namespace

// Curl holds this object's address as the user pointer of both callbacks, so it lives behind a
// unique_ptr: moving that pointer into or out of the map leaves the address as it was.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string request_body;  // curl reads it in place: must live as long as the transfer
    std::string response_body;
    Callback done;
    // Downloads only.
    std::FILE* file = nullptr;
    // Set for downloads; finish() takes a non-empty path as the sign that the answer went to a
    // file.
    std::filesystem::path final_path;
    std::filesystem::path part_path;
    // The three flags write_failed, too_large and too_slow record why a callback stopped the
    // transfer, which curl's own code does not tell apart.
    bool write_failed = false;
    bool https_only = false;
    Progress progress;
    // Limits; zero is none.
    std::int64_t max_bytes = 0;
    bool too_large = false;
    double timeout_sec = 0.0;
    std::int64_t min_bytes_per_sec = 0;
    int slow_sec = 0;
    bool too_slow = false;
    // The low-speed watch: bytes and time at the last look, and how long it has been slow.
    std::int64_t mark_bytes = 0;
    // Starts at zero like curl's own clock, so the first span is measured from the start of the
    // transfer.
    std::int64_t mark_us = 0;
    std::int64_t slow_for_us = 0;

    // The easy handle must be off the multi handle by now. It goes before the header list it
    // points to, and request_body, being a member, is destroyed after this body has run.
    ~Transfer() {
        if (easy) api().easy_cleanup(easy);
        if (headers) api().slist_free_all(headers);
        if (file) std::fclose(file);
    }
};

namespace {

// The header keeps the handle as void*, which spares its users curl's own headers.
CURLM* as_multi(void* m) { return static_cast<CURLM*>(m); }

// Codes without a case become Failed. That includes the abort asked for by on_progress, which
// finish() then turns into TooSlow.
HttpResult result_of(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpResult::Success;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpResult::CantResolve;
        case CURLE_COULDNT_CONNECT:
            return HttpResult::CantConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResult::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpResult::TlsFailed;
        case CURLE_PARTIAL_FILE:
            return HttpResult::Truncated;
        case CURLE_WRITE_ERROR:
            return HttpResult::WriteFailed;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpResult::TooLarge;
        default:
            return HttpResult::Failed;
    }
}

// Called once per piece of the body. Returning anything but n makes curl end the transfer.
std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before the piece is stored, so what is kept stays within the bound. With max_bytes
    // 100 and 90 received, a piece of 20 makes 110 and is dropped whole; a piece of 10 reaches 100
    // and passes.
    if (t.max_bytes > 0 && t.progress.received_bytes + static_cast<std::int64_t>(n) > t.max_bytes) {
        t.too_large = true;
        return 0;  // stops the transfer here; finish() tells it from a write error
    }
    if (t.file) {
        if (std::fwrite(data, 1, n, t.file) != n) {
            t.write_failed = true;
            return 0;  // makes curl stop with CURLE_WRITE_ERROR
        }
    } else {
        t.response_body.append(data, n);
    }
    // Counted after storing, so a piece that failed to write does not show up as progress.
    t.progress.received_bytes += static_cast<std::int64_t>(n);
    return n;
}

// Returns 0 to go on and anything else to abort.
int on_progress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    // Curl passes 0 while the length is unknown; total_bytes then stays at -1.
    if (dltotal > 0) t.progress.total_bytes = dltotal;
    if (t.slow_sec <= 0) return 0;
    // curl calls this about once a second even when nothing arrives. Each second or more
    // that brought too few bytes adds to the slow stretch; a good one ends it. (curl's own
    // low-speed check averages over several seconds, so one early burst hides a stall.)
    curl_off_t now_us = 0;
    api().easy_getinfo(t.easy, CURLINFO_TOTAL_TIME_T, &now_us);
    const std::int64_t span_us = static_cast<std::int64_t>(now_us) - t.mark_us;
    // Curl may call far more often than once a second. Short spans are left to grow, with the
    // marks unmoved, until there is a full second to judge.
    if (span_us < 1000000) return 0;
    const std::int64_t got = t.progress.received_bytes - t.mark_bytes;
    // Bytes per second compared without a division. With a minimum of 1024, 1200 bytes in 1.5 s
    // give 1,200,000,000 against 1,536,000,000, so the span is slow and adds its 1.5 s.
    if (got * 1000000 < t.min_bytes_per_sec * span_us)
        t.slow_for_us += span_us;
    else
        t.slow_for_us = 0;
    t.mark_us = static_cast<std::int64_t>(now_us);
    t.mark_bytes = t.progress.received_bytes;
    if (t.slow_for_us < static_cast<std::int64_t>(t.slow_sec) * 1000000) return 0;
    t.too_slow = true;
    return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
}

// Syncs the data to disk before the caller renames the file, so the final name does not get ahead
// of its contents. A null file counts as written.
bool flush_and_close(std::FILE*& f) {
    if (!f) return true;
    bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // fclose stands first in the condition so that it runs even when the flush or sync failed.
    ok = std::fclose(f) == 0 && ok;
    f = nullptr;
    return ok;
}

// The error_code form does not throw on a filesystem error; a file that is missing or cannot be
// removed is passed over.
void remove_quietly(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

}  // namespace

// Uses parse_json's default limits, so a body that is too large or too deep gives nullopt just as
// broken text does.
std::optional<nlohmann::json> HttpResponse::json() const { return parse_json(body); }

// Fills the fields in the order of their declaration; https_only and max_body_bytes keep their
// defaults, and a caller can change them on the result.
HttpRequest HttpRequest::get(std::string url, std::vector<std::string> headers, double timeout_sec) {
    return HttpRequest{Method::Get, std::move(url), std::move(headers), {}, timeout_sec};
}

HttpRequest HttpRequest::post(std::string url, std::string body, std::vector<std::string> headers, double timeout_sec) {
    return HttpRequest{Method::Post, std::move(url), std::move(headers), std::move(body), timeout_sec};
}

HttpRequest HttpRequest::post_json(std::string url, const nlohmann::json& body, std::vector<std::string> headers,
                                   double timeout_sec) {
    headers.emplace_back("Content-Type: application/json");
    // dump() in its default mode throws on a string that is not valid UTF-8, so the body's strings
    // must be.
    return post(std::move(url), body.dump(), std::move(headers), timeout_sec);
}

HttpClient::HttpClient() = default;

// A failure leaves multi_ null, so the next request tries again.
bool HttpClient::started() {
    if (multi_) return true;
    const CurlLibrary* curl = curl_library();
    if (!curl) return false;  // warned once when it did not load
    multi_ = curl->multi_init();
    if (!multi_) spdlog::warn("HttpClient: libcurl could not start; requests will fail");
    return multi_ != nullptr;
}

// Requests still in flight end here without their callbacks. Each handle leaves the multi handle
// before its Transfer frees it, and the multi handle goes last.
HttpClient::~HttpClient() {
    for (auto& [id, t] : transfers_) {
        api().multi_remove_handle(as_multi(multi_), t->easy);
        if (t->file) {
            std::fclose(t->file);
            // Cleared so that the Transfer's destructor does not close the file a second time.
            t->file = nullptr;
            remove_quietly(t->part_path);
        }
    }
    transfers_.clear();
    // Without a multi handle api() must not be called: the library may not have loaded.
    if (multi_) api().multi_cleanup(as_multi(multi_));
}

// When this returns 0 the callback is dropped and will not run.
HttpRequestId HttpClient::request(HttpRequest req, Callback done) {
    if (!started()) return 0;
    auto t = std::make_unique<Transfer>();
    t->easy = api().easy_init();
    if (!t->easy) return 0;
    t->done = std::move(done);
    t->https_only = req.https_only;
    api().easy_setopt(t->easy, CURLOPT_URL, req.url.c_str());
    if (req.method == HttpRequest::Method::Post) {
        // Moved into the Transfer before its address is taken, because curl does not copy
        // POSTFIELDS. The URL and the headers it does copy.
        t->request_body = std::move(req.body);
        api().easy_setopt(t->easy, CURLOPT_POST, 1L);
        api().easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->request_body.data());
        // The size is given outright, so a body may hold zero bytes.
        api().easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request_body.size()));
    }
    for (const auto& h : req.headers) t->headers = api().slist_append(t->headers, h.c_str());
    t->timeout_sec = req.timeout_sec;
    // A negative bound becomes 0, which means no bound.
    t->max_bytes = std::max<std::int64_t>(req.max_body_bytes, 0);
    return start(std::move(t));
}

HttpRequestId HttpClient::download(std::string url, std::filesystem::path file, std::vector<std::string> headers,
                                   Callback done, DownloadLimits limits) {
    if (!started()) return 0;
    auto t = std::make_unique<Transfer>();
    t->easy = api().easy_init();
    if (!t->easy) return 0;
    t->final_path = std::move(file);
    t->part_path = t->final_path;
    t->part_path += ".part";
    // A new file of its own: whatever sits at the name (a left-over, a planted link) goes first,
    // and the file is never opened through a link.
    ::unlink(t->part_path.c_str());
    // O_EXCL makes the open fail if something has appeared at the name since the unlink.
    const int fd = ::open(t->part_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    t->file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    // When fdopen fails the descriptor still belongs to us.
    if (!t->file && fd >= 0) ::close(fd);
    if (!t->file) {
        spdlog::warn("HttpClient: cannot write the download to '{}'", t->part_path.string());
        return 0;
    }
    t->done = std::move(done);
    api().easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    for (const auto& h : headers) t->headers = api().slist_append(t->headers, h.c_str());
    t->max_bytes = std::max<std::int64_t>(limits.max_bytes, 0);
    t->timeout_sec = limits.timeout_sec;
    // The low-speed watch needs both values; with either at zero slow_sec stays 0 and on_progress
    // skips the check.
    if (limits.min_bytes_per_sec > 0 && limits.slow_sec > 0) {
        t->min_bytes_per_sec = limits.min_bytes_per_sec;
        t->slow_sec = limits.slow_sec;
    }
    return start(std::move(t));
}

HttpRequestId HttpClient::start(std::unique_ptr<Transfer> t) {
    CURL* e = t->easy;
    if (t->headers) api().easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    // Seconds are rounded to the nearest millisecond: 0.25 gives 250.5, cut to 250.
    if (t->timeout_sec > 0.0)
        api().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->timeout_sec * 1000.0 + 0.5));
    // An announced length over the bound is refused before a byte of the body arrives.
    if (t->max_bytes > 0) api().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->max_bytes));
    api().easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_write);
    api().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    api().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &on_progress);
    api().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Progress calls are off by default in curl; without this on_progress would not run and a
    // stall would go unnoticed.
    api().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    // Keeps curl from using signals for its time-outs, which would reach into the whole process.
    api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Only the web: no file://, no other scheme a server reply could point us at.
    const char* protocols = t->https_only ? "https" : "http,https";
    api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    api().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // A ninth redirect ends the request as Failed.
    api().easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    api().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl match the certificate's name against the host.
    api().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_bundle_.empty()) api().easy_setopt(e, CURLOPT_CAINFO, ca_bundle_.c_str());
    // Taken even when the handle cannot be added below; an id may be skipped but is not handed out
    // twice.
    const HttpRequestId id = next_id_++;
    t->id = id;
    // Holds the id, not the address, so poll() looks the transfer up and notices when it has been
    // cancelled.
    api().easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    if (!multi_ || api().multi_add_handle(as_multi(multi_), e) != CURLM_OK) {
        if (t->file) {
            std::fclose(t->file);
            t->file = nullptr;
            remove_quietly(t->part_path);
        }
        return 0;
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

// Works from inside a callback too: a transfer that has ended but is not yet delivered is then
// missing from the map, and poll() skips it.
bool HttpClient::cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return false;
    auto t = std::move(it->second);
    transfers_.erase(it);
    api().multi_remove_handle(as_multi(multi_), t->easy);
    if (t->file) {
        std::fclose(t->file);
        t->file = nullptr;
        remove_quietly(t->part_path);
    }
    return true;
}

// Already false inside the request's own callback, since poll() takes the transfer out of the map
// first.
bool HttpClient::is_active(HttpRequestId id) const { return transfers_.count(id) != 0; }

std::optional<HttpClient::Progress> HttpClient::progress(HttpRequestId id) const {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return std::nullopt;
    return it->second->progress;
}

void HttpClient::poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    api().multi_perform(as_multi(multi_), &running);
    // Gather first, deliver after: a callback may start or cancel requests.
    std::vector<std::pair<HttpRequestId, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* msg = api().multi_info_read(as_multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        api().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // The message is curl's and does not outlive the handle's removal, so the id and code are
        // copied out.
        ended.emplace_back(static_cast<HttpRequestId>(reinterpret_cast<std::uintptr_t>(priv)), msg->data.result);
    }
    for (const auto& [id, code] : ended) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;  // cancelled by an earlier callback
        // Out of the map before the callback runs, which may change the map; the Transfer itself
        // lives until the end of this round.
        auto t = std::move(it->second);
        transfers_.erase(it);
        api().multi_remove_handle(as_multi(multi_), t->easy);
        finish(*t, code);
    }
}

void HttpClient::finish(Transfer& t, int curl_code) {
    const auto code = static_cast<CURLcode>(curl_code);
    HttpResponse r;
    r.result = result_of(code);
    if (code != CURLE_OK) r.error = api().easy_strerror(code);
    // Our own flags outrank curl's code: a stop by on_write arrives as CURLE_WRITE_ERROR and would
    // otherwise read as WriteFailed.
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.result = HttpResult::TooLarge;
        r.error = fmt::format("the answer is larger than the {} bytes allowed", t.max_bytes);
    } else if (t.too_slow) {
        r.result = HttpResult::TooSlow;
        r.error = fmt::format("under {} bytes a second for {} s", t.min_bytes_per_sec, t.slow_sec);
    }
    if (code == CURLE_OK) api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (!t.final_path.empty()) {
        // flush_and_close comes first so that the file is closed even after a failed write.
        const bool written = flush_and_close(t.file) && !t.write_failed;
        if (r.result == HttpResult::Success && !written) {
            r.result = HttpResult::WriteFailed;
            r.error = "the download could not be written";
        }
        // An error page is no download: only a complete 2xx answer becomes the file.
        if (r.ok()) {
            std::error_code ec;
            // The part file lies in the same directory, so the rename replaces an older file in
            // one step.
            std::filesystem::rename(t.part_path, t.final_path, ec);
            if (ec) {
                r.result = HttpResult::WriteFailed;
                r.error = ec.message();
            }
        }
        // Covers a failed rename as well. A 404 keeps the result Success with its status, but its
        // page is removed and the file at final_path stays as it was.
        if (!r.ok()) remove_quietly(t.part_path);
    } else if (r.result != HttpResult::TooLarge) {
        // Other failures, such as a time-out, still pass on what had arrived.
        r.body = std::move(t.response_body);  // never the first part of an answer that was too long
    }
    if (r.result != HttpResult::Success)
        spdlog::info("HttpClient: request {} ended without an answer — {}", t.id, r.error);
    const HttpRequestId id = t.id;
    Callback done = std::move(t.done);
    // The request's own callback runs before the signal's listeners, and both get the same
    // response.
    if (done) done(r);
    request_completed.emit(id, r);
}

void HttpClient::attach(SceneTree& tree) {
    tree.process_frame.connect([this](double) { poll(); }, this);
}

HttpChannel::HttpChannel(HttpClient& client, double timeout_sec) : client_(client), timeout_sec_(timeout_sec) {}

// The callback shares alive_ with the channel, so a late call sees false and returns before
// touching a member.
HttpChannel::~HttpChannel() {
    *alive_ = false;
    cancel();
}

bool HttpChannel::request(HttpRequest req) {
    if (busy() || !client_) return false;
    // A time-out set on the channel replaces the request's own.
    if (timeout_sec_ > 0.0) req.timeout_sec = timeout_sec_;
    current_ = client_->request(std::move(req), [this, alive = alive_](const HttpResponse& r) {
        if (!*alive) return;
        // Cleared before the signal, so a listener can start the next request from inside it.
        current_ = 0;
        completed.emit(r);
    });
    return current_ != 0;
}

// Asks the client as well, because a request cancelled there directly leaves current_ set.
bool HttpChannel::busy() const { return current_ != 0 && client_ && client_->is_active(current_); }

void HttpChannel::cancel() {
    if (current_ != 0 && client_) client_->cancel(current_);
    current_ = 0;
}

}  // namespace engine
