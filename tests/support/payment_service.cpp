/*
 * Runs the scripted service and drives the client against it. SetUp() starts the server with a
 * fresh certificate, and one handler records each routed request and asks script for the reply.
 * The server's threads and the test share the call record under m_. Client answers arrive only
 * through http.poll(), which settle() and await_calls() repeat.
 */
#include "support/payment_service.h"

#include <chrono>
#include <thread>

namespace test_support {

void PaymentServiceTest::SetUp() {
    ASSERT_TRUE(make_certificate(tmp.path() / "cert.pem", tmp.path() / "key.pem"));
    server_ = std::make_unique<HttpsTestServer>(tmp.path() / "cert.pem", tmp.path() / "key.pem");
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        ServiceReply reply;
        {
            std::lock_guard l(m_);
            ServiceCall call{req.method, req.path, req.target, {}, req.body, req.get_header_value("Content-Type")};
            // If a query key is repeated, the last value wins.
            for (const auto& [k, v] : req.params) call.query[k] = v;
            calls_.push_back(call);
            if (script) reply = script(call);
            most_in_flight = std::max(most_in_flight, ++in_flight_);
        }
        // Waits without m_, so other requests and calls() can go on while this reply is held.
        // in_flight_ still counts it.
        if (reply.hold) gate.wait(std::chrono::milliseconds(10000));
        {
            std::lock_guard l(m_);
            --in_flight_;
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    };
    server_->http().Get("/api/status", handler);
    server_->http().Post("/api/steam/init", handler);
    server_->http().Post("/api/steam/finalize", handler);
    server_->http().Post("/api/leaderboard/run", handler);
    server_->http().Post("/api/leaderboard/submit", handler);
    ASSERT_TRUE(server_->start());
    // The self-signed certificate is its own issuer, so the client can verify the server with it.
    http.set_ca_bundle(tmp.path() / "cert.pem");
}

void PaymentServiceTest::TearDown() {
    // Opened first, so a held handler finishes at once instead of making stop() wait for its
    // ten-second limit.
    gate.open();
    server_->stop();
}

void PaymentServiceTest::record(game::PaymentProvider& p) {
    p.purchase_paid.connect(
        [this](std::string token, std::string pack) { events.push_back("paid " + token + " " + pack); });
    p.purchase_failed.connect([this](std::string, std::string reason) { events.push_back("failed: " + reason); });
    p.purchase_progress.connect([this](std::string, std::string message) { events.push_back("progress: " + message); });
    p.purchase_revoked.connect([this](std::string token, int diamonds) {
        events.push_back("revoked " + token + " " + std::to_string(diamonds));
    });
}

// Gives up after ten seconds, so a reply held at the gate can still be in flight on return.
void PaymentServiceTest::settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    http.poll();
    while (http.active_count() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.poll();
    }
}

// n counts all requests since SetUp(), not new ones. A request is counted when it reaches the
// handler, so its answer may still be outstanding.
void PaymentServiceTest::await_calls(std::size_t n) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    http.poll();
    while (calls().size() < n && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.poll();
    }
}

void PaymentServiceTest::tick(int n) {
    for (int i = 0; i < n; ++i) {
        // Each step is settled before the next, so tick(3) gives three steps of 4.0 with answers
        // delivered between them.
        tree.step(4.0);
        settle();
    }
}

// Returns copies made under the lock, so the caller can walk them while the server records more.
// An empty path selects every call.
std::vector<ServiceCall> PaymentServiceTest::calls(const std::string& path) const {
    std::lock_guard l(m_);
    std::vector<ServiceCall> out;
    for (const auto& c : calls_)
        if (path.empty() || c.path == path) out.push_back(c);
    return out;
}

// An empty token counts every call to the path; otherwise a call without a token in its query
// doesn't count.
std::size_t PaymentServiceTest::count(const std::string& path, const std::string& token) const {
    std::size_t n = 0;
    for (const auto& c : calls(path)) {
        auto it = c.query.find("token");
        if (token.empty() || (it != c.query.end() && it->second == token)) ++n;
    }
    return n;
}

}  // namespace test_support
