/*
 * Makes a certificate signed by its own key, writes both as PEM files, and serves HTTPS with them
 * on a background thread. start() must succeed before url() gives a usable address, since the port
 * is chosen there. stop() ends the listening loop and joins the thread.
 */
#include "support/https_server.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <random>
#include <utility>

namespace test_support {

namespace {

// Writes the certificate if one is given, otherwise the key. fclose() is checked as well because
// buffered data may fail to reach the disk only then.
bool write_pem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const int ok = cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    return std::fclose(f) == 0 && ok == 1;
}

}  // namespace

bool make_certificate(const std::filesystem::path& cert_file, const std::filesystem::path& key_file) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* x = X509_new();
    bool ok = x != nullptr;
    if (ok) {
        // X.509 versions are encoded from zero, so 2 means v3, which extensions require.
        X509_set_version(x, 2);
        // The mask keeps the random serial within 31 bits, so it stays non-negative even where
        // long is 32 bits.
        ASN1_INTEGER_set(X509_get_serialNumber(x), static_cast<long>(std::random_device{}() & 0x7fffffff));
        // Starting a minute in the past tolerates small clock differences; validity ends an hour
        // from now.
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // Clients match an IP address against the subject alternative name, and CA:TRUE lets the
        // certificate serve as its own trust anchor.
        for (const auto& [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            if (!ext) {
                ok = false;
                break;
            }
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        ok = ok && X509_sign(x, key, EVP_sha256()) > 0;
        ok = ok && write_pem(cert_file, x, nullptr) && write_pem(key_file, nullptr, key);
    }
    // Both frees accept null, so this also covers a failed X509_new().
    X509_free(x);
    EVP_PKEY_free(key);
    return ok;
}

void Gate::open() {
    std::lock_guard l(m_);
    open_ = true;
    cv_.notify_all();
}

// The gate stays open once opened, so a later wait returns at once. False means the limit ran out
// first.
bool Gate::wait(std::chrono::milliseconds limit) {
    std::unique_lock l(m_);
    return cv_.wait_for(l, limit, [&] { return open_; });
}

HttpsTestServer::HttpsTestServer(const std::filesystem::path& cert, const std::filesystem::path& key)
    : server_(cert.c_str(), key.c_str()) {
    // One request per connection, so stopping never waits out a kept-alive one.
    server_.set_keep_alive_max_count(1);
}

HttpsTestServer::~HttpsTestServer() { stop(); }

bool HttpsTestServer::start() {
    // Binding before the thread starts makes the port known here.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Polls for roughly two seconds at least before giving up.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_.is_running();
}

void HttpsTestServer::stop() {
    server_.stop();
    // The check allows a repeated stop(), as when the destructor follows an explicit one.
    if (thread_.joinable()) thread_.join();
}

std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace test_support
