// Listing ahead of the update's walk: helper threads list the folders the
// walk has queued, in the queue's order, while the walk handles the folder
// before them; the walk takes each folder's listing in its turn and does
// everything the log and the status bar show itself, as it would alone. A
// folder whose listing no helper has begun is listed by the walk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

class ListingAhead {
public:
    // How many queued folders the helpers may list ahead of the walk.
    static constexpr std::size_t kAhead = 64;

    // Starts `helpers` threads (none: the walk lists every folder itself),
    // each ending at once when `cancel` is set.
    ListingAhead(unsigned helpers, const std::atomic<std::uint8_t>& cancel);
    ~ListingAhead();
    ListingAhead(const ListingAhead&) = delete;
    ListingAhead& operator=(const ListingAhead&) = delete;

    // A folder's pattern, in the order the walk will list them.
    void Queue(const std::string& pattern);
    // The listing of `pattern` as ListDirectory gives it, with its error code
    // left as the thread's last error when it failed. Folders queued before
    // it and not asked for (the walk passed over them) are forgotten.
    bool List(const std::string& pattern, std::vector<platform::DirEntry>* entries);

private:
    enum class State { Waiting, Listing, Listed, HandedBack };
    struct Job {
        std::string pattern;
        State state = State::Waiting;
        bool listed = false;
        std::uint32_t error = 0;
        std::vector<platform::DirEntry> entries;
    };
    void Help();

    const std::atomic<std::uint8_t>& cancel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Job>> jobs_;  // front: the walk's next folder
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};
