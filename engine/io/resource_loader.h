// Loading packaged scenes, texts and images by path, at once or in the
// background on one worker thread. The worker only reads files and decodes
// images; results are handed over on the main thread by poll(), never touching
// the tree from the worker.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Content;

// Pixels a loader decoded. (Its own type: the drawing module's Image sits above this one, and
// two types of one name would break each other's code wherever their layouts differ.)
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, rows top first
};

// PNG, SVG and the other formats SDL_image reads. An SVG is rasterised at
// width × height when both are given, else at its own size.
std::optional<DecodedImage> decode_image(std::string_view bytes, int width = 0, int height = 0);

class ResourceLoader {
public:
    explicit ResourceLoader(const Content& content) : content_(content) {}

    // A scene file as a JSON object; nullopt with a warning when missing, broken or not an object.
    std::optional<nlohmann::json> load_scene(std::string_view path) const;
    std::optional<std::string> load_text(std::string_view path) const;
    std::optional<DecodedImage> load_image(std::string_view path, int width = 0, int height = 0) const;

private:
    const Content& content_;
};

class BackgroundLoader {
public:
    using LoadId = std::uint64_t;  // 0 = none
    struct Result {
        LoadId id = 0;
        std::string path;
        bool ok = false;
        std::string bytes;                  // requests for bytes
        std::optional<DecodedImage> image;  // requests for an image
    };
    using Done = std::function<void(Result&)>;

    explicit BackgroundLoader(const Content& content);
    // Finishes the job in hand, drops the rest, and joins the worker.
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    LoadId request_bytes(std::string path, Done done);
    LoadId request_image(std::string path, Done done, int width = 0, int height = 0);
    // Forgets a request: its result, if any, is never delivered.
    void cancel(LoadId id);
    // Requests not yet delivered.
    std::size_t pending() const;

    // Main thread, once per frame: calls back for every finished request.
    void poll();
    // Blocks until the request has finished on the worker (at most `limit`), without delivering it.
    bool wait_finished(LoadId id, std::chrono::milliseconds limit);

private:
    struct Job {
        LoadId id = 0;
        std::string path;
        bool image = false;
        int width = 0;
        int height = 0;
    };
    void run();

    const Content& content_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_cv_;
    std::deque<Job> queue_;
    std::vector<Result> finished_;
    std::map<LoadId, Done> callbacks_;  // main thread only
    LoadId next_id_ = 1;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
