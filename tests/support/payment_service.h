// A local payment service for the sellers' tests: an HTTPS server on 127.0.0.1 that
// answers /api/status, the Steam order posts and the ranking posts as each test scripts it, reached through
// the real HttpClient, and a record of what the seller announced.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/http_client.h"
#include "game/services/payment_provider.h"
#include "support/https_server.h"
#include "support/temp_dir.h"

namespace test_support {

struct ServiceCall {
    std::string method;
    std::string path;
    std::string target;  // path and query as sent
    std::map<std::string, std::string> query;
    std::string body;
    std::string content_type;
};

struct ServiceReply {
    int status = 200;
    std::string body = R"({"status":"pending"})";
    bool hold = false;  // wait for the gate before answering
};

class PaymentServiceTest : public ::testing::Test {
protected:
    static inline const std::string CODE = "0123456789abcdef0123456789abcdef";
    static inline const std::string OTHER = "fedcba9876543210fedcba9876543210";

    void SetUp() override;
    void TearDown() override;

    // The service's base address.
    std::string base() const { return server_->url(""); }
    // Adds the seller to the tree and records its four signals in `events`.
    template <class P>
    P& install(std::unique_ptr<P> provider) {
        P& p = static_cast<P&>(tree.root().add_child_node(std::move(provider)));
        record(p);
        return p;
    }
    void record(game::PaymentProvider& p);
    // Delivers every answer in flight (each within a bound).
    void settle();
    // Moves the client on until the service has seen `n` requests (within a bound).
    void await_calls(std::size_t n);
    // Lets `n` poll intervals of game time pass, delivering each tick's answer.
    void tick(int n = 1);
    std::vector<ServiceCall> calls(const std::string& path = "") const;
    std::size_t count(const std::string& path, const std::string& token = "") const;

    // Decides each answer of the service; called on the server's thread under a lock.
    std::function<ServiceReply(const ServiceCall&)> script;
    Gate gate;
    TempDir tmp;
    engine::HttpClient http;
    engine::SceneTree tree;
    std::vector<std::string> events;
    int most_in_flight = 0;

private:
    std::unique_ptr<HttpsTestServer> server_;
    mutable std::mutex m_;
    std::vector<ServiceCall> calls_;
    int in_flight_ = 0;
};

}  // namespace test_support
