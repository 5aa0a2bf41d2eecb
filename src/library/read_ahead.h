// Reading ahead of the update's worker: helper threads open, size and read
// the files the walk found, in order and at most a window ahead, while the
// worker takes what they found file by file in its own turn and does
// everything the user or the log sees (status texts, log lines, counts, the
// tunes' order) exactly as it would alone. The readers own no shared state,
// so they run on a helper; a reader that would show a box does not: its file
// is handed back and the worker reads it again in its turn, where the box
// then shows. Anything that goes wrong on a helper is handed back the same
// way, so the worker's failure report for it is the one it always made.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/user_prompts.h"
#include "library/library_model.h"

// What opening one file found, and what its reader filed when the image
// did not already describe it.
struct AheadFile {
    bool opened = false;
    bool tooLong = false;                 // not opened: the path is too long for the system
    std::uint32_t openError = 0;          // not opened: the system's code for why
    std::uint32_t size = 0;               // the low 32 bits of the file's size
    const TuneRecord* reuse = nullptr;    // the image's tune to copy instead of reading the file
    bool recognised = false;              // a reader took the file (when it was read)
    TuneRecord record;                    // what the readers filed (when it was read)
    bool onWorker = false;                // handed back: the worker examines the file itself
    std::uint32_t lastError = 0;          // the helper's last error code when it was done
};

// Examines file `index` into `into`; `user` hears of a box a reader would show.
using ExamineFile = std::function<void(std::size_t index, AheadFile& into, const UserPrompts& user)>;

// The helper threads of an update when nothing says how many: one per core
// beyond the worker's, at most seven.
unsigned DefaultReadAheadHelpers();

class ReadAhead {
public:
    // How many files the helpers may run ahead of the worker.
    static constexpr std::size_t kWindow = 256;

    // Starts `helpers` threads over the `count` files, each stopping at once
    // when `cancel` is set. With no helpers nothing runs and Take always
    // leaves the file to the caller.
    ReadAhead(std::size_t count, unsigned helpers, ExamineFile examine, const std::atomic<std::uint8_t>& cancel);
    // Stops the helpers and waits for them.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The file at `index`, once its helper is done with it; nullptr when no
    // helper took it (the caller examines it itself, and no helper will).
    // The files are taken in order, each once; the entry lasts until the next Take.
    AheadFile* Take(std::size_t index);
    // Stops the helpers: each finishes the file it is reading and ends.
    void Stop();

private:
    struct Slot {
        // The index the slot stands for, times four, plus its state.
        std::atomic<std::uint32_t> word{0};
        AheadFile file;
        std::mutex mutex;  // for waiting until the word changes
        std::condition_variable changed;
        std::atomic<int> waiters{0};
    };
    static void AwaitChange(Slot& slot, std::uint32_t word);
    static void Notify(Slot& slot);
    struct Noting;  // prompts that only note a box
    void Help();
    // Examines file `index` into its claimed slot and hands it over.
    void Fill(std::size_t index, Slot& slot, Noting& noting);
    // The worker, waiting for file `taking`, examines the next file no helper
    // has drawn yet; false when there is none it may take.
    bool FillNext(std::size_t taking);
    void Release(std::size_t index);

    std::size_t count_;
    ExamineFile examine_;
    const std::atomic<std::uint8_t>& cancel_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<Noting> noting_;  // the worker's, while it reads ahead itself
    std::atomic<std::uint32_t> next_{0};
    std::atomic<bool> stopping_{false};
    bool haveTaken_ = false;
    std::size_t lastTaken_ = 0;
    std::vector<std::thread> helpers_;
};
