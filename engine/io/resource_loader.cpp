/*
 * Decodes image bytes to tightly packed RGBA and serves packaged content in two ways.
 * ResourceLoader reads and decodes on the caller's thread. BackgroundLoader queues a job and its
 * callback under one id; the worker takes jobs in order, does the slow work unlocked and appends a
 * result, and poll() matches that result to its callback. One mutex guards the queue, the results,
 * the callbacks and the stop flag.
 */
#include "engine/io/resource_loader.h"

#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cstring>

#include "engine/io/content.h"
#include "engine/io/json_store.h"

namespace engine {

std::optional<DecodedImage> decode_image(std::string_view bytes, int width, int height) {
    // SDL takes the size as an int, so a larger buffer is refused before the cast below could
    // change its length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = nullptr;
    if (width > 0 && height > 0 && IMG_isSVG(rw))
        loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    else
        loaded = IMG_Load_RW(rw, 0);
    // Both loaders leave the stream open (the 0 passed to IMG_Load_RW asks for that), so it is
    // closed once here, whether or not decoding worked.
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    DecodedImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may exceed width × 4; in the packed
    // result, row 2 of a 3-pixel-wide image starts at byte 24.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

std::optional<nlohmann::json> ResourceLoader::load_scene(std::string_view path) const {
    const auto text = content_.read(path);
    if (!text) return std::nullopt;
    // Text that does not parse becomes a null value, which then fails the object check and shares
    // its warning.
    auto j = parse_json(*text).value_or(nlohmann::json());
    if (!j.is_object()) {
        spdlog::warn("ResourceLoader: scene '{}' is not a JSON object", path);
        return std::nullopt;
    }
    return j;
}

std::optional<std::string> ResourceLoader::load_text(std::string_view path) const { return content_.read(path); }

std::optional<DecodedImage> ResourceLoader::load_image(std::string_view path, int width, int height) const {
    const auto bytes = content_.read(path);
    if (!bytes) return std::nullopt;
    auto img = decode_image(*bytes, width, height);
    if (!img) spdlog::warn("ResourceLoader: image '{}' could not be decoded", path);
    return img;
}

// The thread starts inside this initialiser, so worker_ must stay the last member declared: run()
// uses the mutex, queue and flags at once.
BackgroundLoader::BackgroundLoader(const Content& content) : content_(content), worker_([this] { run(); }) {}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

BackgroundLoader::LoadId BackgroundLoader::request_bytes(std::string path, Done done) {
    std::lock_guard lock(mutex_);
    const LoadId id = next_id_++;
    queue_.push_back(Job{id, std::move(path), false, 0, 0});
    // Stored under the same lock as the job, so a quick result can never reach poll() before its
    // callback exists.
    callbacks_[id] = std::move(done);
    wake_.notify_one();
    return id;
}

BackgroundLoader::LoadId BackgroundLoader::request_image(std::string path, Done done, int width, int height) {
    std::lock_guard lock(mutex_);
    const LoadId id = next_id_++;
    queue_.push_back(Job{id, std::move(path), true, width, height});
    callbacks_[id] = std::move(done);
    wake_.notify_one();
    return id;
}

void BackgroundLoader::cancel(LoadId id) {
    std::lock_guard lock(mutex_);
    // A job the worker has already taken cannot be recalled; its result still arrives later, and
    // poll() drops it for want of a callback.
    callbacks_.erase(id);
    std::erase_if(queue_, [id](const Job& j) { return j.id == id; });
    std::erase_if(finished_, [id](const Result& r) { return r.id == id; });
}

std::size_t BackgroundLoader::pending() const {
    std::lock_guard lock(mutex_);
    return callbacks_.size();
}

void BackgroundLoader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // A failed read leaves ok false, but the result is still queued, so the requester hears of
        // failures too.
        Result r;
        r.id = job.id;
        r.path = job.path;
        auto bytes = content_.read(job.path);
        if (bytes && job.image) {
            r.image = decode_image(*bytes, job.width, job.height);
            if (!r.image) spdlog::warn("ResourceLoader: image '{}' could not be decoded", job.path);
            r.ok = r.image.has_value();
        } else if (bytes) {
            r.bytes = std::move(*bytes);
            r.ok = true;
        }
        {
            std::lock_guard lock(mutex_);
            finished_.push_back(std::move(r));
        }
        finished_cv_.notify_all();
    }
}

void BackgroundLoader::poll() {
    // One at a time and outside the lock: a callback may ask for more or cancel others.
    std::size_t budget;
    {
        std::lock_guard lock(mutex_);
        // Fixes this call's share: results that land while callbacks run wait for the next poll().
        budget = finished_.size();
    }
    for (; budget > 0; --budget) {
        Result r;
        Done done;
        {
            std::lock_guard lock(mutex_);
            // A callback may have cancelled finished requests, leaving fewer results than the
            // budget counted.
            if (finished_.empty()) return;
            r = std::move(finished_.front());
            finished_.erase(finished_.begin());
            auto it = callbacks_.find(r.id);
            if (it == callbacks_.end()) continue;
            done = std::move(it->second);
            callbacks_.erase(it);
        }
        if (done) done(r);
    }
}

bool BackgroundLoader::wait_finished(LoadId id, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // An id already delivered or cancelled is not in finished_, so waiting for it lasts the full
    // limit and returns false.
    return finished_cv_.wait_for(lock, limit, [&] {
        for (const auto& r : finished_)
            if (r.id == id) return true;
        return false;
    });
}

}  // namespace engine
