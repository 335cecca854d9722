#include "engine/io/background_writer.h"

#include <algorithm>

namespace engine {

BackgroundWriter::BackgroundWriter(UserDir dir) : dir_(std::move(dir)), worker_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    worker_.join();
}

void BackgroundWriter::write(std::string rel, std::string text, Done done) {
    const std::uint64_t ticket = next_ticket_++;
    if (done) done_[rel].emplace_back(ticket, std::move(done));
    {
        std::lock_guard lock(mutex_);
        // A text still waiting for this file is dropped: the newer one holds the whole file.
        waiting_.insert_or_assign(std::move(rel), Job{ticket, std::move(text)});
    }
    work_.notify_one();
}

void BackgroundWriter::poll() {
    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(finished_);
    }
    for (const Result& r : results) {
        const auto it = done_.find(r.rel);
        if (it == done_.end()) continue;
        // Every text up to this one is settled by it; later ones are still on their way.
        std::vector<Done> due;
        auto& calls = it->second;
        for (auto& [ticket, fn] : calls)
            if (ticket <= r.ticket) due.push_back(std::move(fn));
        std::erase_if(calls, [&r](const auto& call) { return call.first <= r.ticket; });
        if (calls.empty()) done_.erase(it);
        for (Done& fn : due) fn(r.written);
    }
}

void BackgroundWriter::flush() {
    {
        std::unique_lock lock(mutex_);
        quiet_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    }
    poll();
}

std::size_t BackgroundWriter::pending() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + (writing_ ? 1 : 0) + finished_.size();
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, with nothing left to write
        // The oldest text first, so a file changed every frame does not hold the others back.
        const auto next = std::min_element(waiting_.begin(), waiting_.end(), [](const auto& a, const auto& b) {
            return a.second.ticket < b.second.ticket;
        });
        std::string rel = next->first;
        Job job = std::move(next->second);
        waiting_.erase(next);
        writing_ = true;
        lock.unlock();
        const bool written = dir_.write_atomic(rel, job.text);
        lock.lock();
        writing_ = false;
        finished_.push_back({std::move(rel), job.ticket, written});
        quiet_.notify_all();
    }
}

}  // namespace engine
