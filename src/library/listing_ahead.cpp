// The helper threads that list the walk's queued folders ahead of it.
#include "library/listing_ahead.h"

#include <new>
#include <utility>

ListingAhead::ListingAhead(unsigned helpers, const std::atomic<std::uint8_t>& cancel) : cancel_(cancel) {
    try {
        for (unsigned h = 0; h < helpers; ++h) helpers_.emplace_back([this] { Help(); });
    } catch (...) {
        // Fewer helpers than asked for (the system gave no more threads) still list ahead.
    }
}

ListingAhead::~ListingAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void ListingAhead::Queue(const std::string& pattern) {
    if (helpers_.empty()) return;
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        auto job = std::make_unique<Job>();
        job->pattern = pattern;
        jobs_.push_back(std::move(job));
    } catch (const std::bad_alloc&) {
        return;  // not listed ahead: the walk lists the folder itself
    }
    changed_.notify_one();
}

void ListingAhead::Help() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Job* next = nullptr;
        changed_.wait(lock, [&] {
            if (stopping_) return true;
            for (std::size_t i = 0; i < jobs_.size() && i < kAhead; ++i) {
                if (jobs_[i]->state == State::Waiting) {
                    next = jobs_[i].get();
                    return true;
                }
            }
            return false;
        });
        if (stopping_ || cancel_.load(std::memory_order_relaxed) != 0) return;
        next->state = State::Listing;
        lock.unlock();
        std::vector<platform::DirEntry> entries;
        bool listed = false, handBack = false;
        try {
            listed = platform::ListDirectory(next->pattern, &entries);
        } catch (...) {
            handBack = true;  // the walk lists the folder itself and meets the failure in its turn
        }
        const std::uint32_t error = platform::LastError();
        lock.lock();
        next->entries = std::move(entries);
        next->listed = listed;
        next->error = error;
        next->state = handBack ? State::HandedBack : State::Listed;
        changed_.notify_all();
    }
}

bool ListingAhead::List(const std::string& pattern, std::vector<platform::DirEntry>* entries) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!jobs_.empty()) {
        Job& front = *jobs_.front();
        changed_.wait(lock, [&] { return front.state != State::Listing; });
        if (front.pattern != pattern || front.state != State::Listed) {
            const bool passedOver = front.pattern != pattern;
            jobs_.pop_front();  // passed over, or left for the walk to list
            changed_.notify_all();
            if (passedOver) continue;
            break;
        }
        const bool listed = front.listed;
        if (listed) *entries = std::move(front.entries);
        platform::SetLastError(front.error);
        jobs_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return listed;
    }
    lock.unlock();
    return platform::ListDirectory(pattern, entries);
}
