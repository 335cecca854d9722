// A local HTTPS server for network tests: a self-signed certificate for 127.0.0.1 made
// at run time, a cpp-httplib server on a free port, and a gate a handler can wait on.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

// Writes a fresh self-signed certificate and its private key (PEM); false when OpenSSL fails.
bool make_certificate(const std::filesystem::path& cert_file, const std::filesystem::path& key_file);

// Lets a handler hold its answer until the test releases it (always within a bound).
class Gate {
public:
    void open();
    bool wait(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

class HttpsTestServer {
public:
    HttpsTestServer(const std::filesystem::path& cert, const std::filesystem::path& key);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    httplib::SSLServer& http() { return server_; }
    // Binds a free port on 127.0.0.1 and serves on a thread; false when it could not start.
    bool start();
    void stop();
    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace test_support
