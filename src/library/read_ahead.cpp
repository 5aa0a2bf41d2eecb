// The helper threads that read files ahead of the update's worker.
//
// Each of the window's slots stands for one file at a time: its word holds
// the file's index times four plus the slot's state. A helper claims the
// file it drew only while the slot stands for that file and nobody has it;
// the worker, when it comes to a file no helper has claimed yet, claims it
// for itself instead of waiting. So every file is examined exactly once, a
// helper never runs more than a window ahead, and the worker waits only for
// a file a helper is reading at that moment.
#include "library/read_ahead.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"

namespace {

enum : std::uint32_t {
    kFree = 0,     // nobody has the file yet
    kReading = 1,  // a helper is examining it
    kDone = 2,     // the helper is done; the worker may take it
    kWorker = 3,   // the worker examines it itself
};
constexpr std::uint32_t kStateBits = 2;
// Far past every index: the helpers waiting for a slot see it and end.
constexpr std::uint32_t kStoppedWord = 0xFFFFFFFFu;
// Indices must fit beside the state bits, with the window above them.
constexpr std::size_t kMostFiles = (std::size_t{1} << 30) - ReadAhead::kWindow;

std::uint32_t Word(std::size_t index, std::uint32_t state) {
    return static_cast<std::uint32_t>(index << kStateBits) | state;
}
std::size_t IndexOf(std::uint32_t word) { return word >> kStateBits; }

// The prompts a reader gets on a helper: a box it would show is only noted.
struct BoxNoted {
    bool noted = false;
};
void NoteError(void* context, std::uint32_t) { static_cast<BoxNoted*>(context)->noted = true; }
void NoteFileError(void* context, std::uint32_t, const std::string&) { static_cast<BoxNoted*>(context)->noted = true; }
bool NoteQuestion(void* context, const std::string&) {
    static_cast<BoxNoted*>(context)->noted = true;
    return false;
}
void NoteWarning(void* context, const std::string&) { static_cast<BoxNoted*>(context)->noted = true; }

}  // namespace

struct ReadAhead::Noting {
    BoxNoted box;
    UserPrompts prompts{&box, NoteError, NoteFileError, NoteQuestion, NoteWarning};
};

// A condition variable rather than the atomic's own wait: the MinGW
// runtime's atomic wait can miss a notification and never return.
void ReadAhead::AwaitChange(Slot& slot, std::uint32_t word) {
    slot.waiters.fetch_add(1);
    {
        std::unique_lock<std::mutex> lock(slot.mutex);
        slot.changed.wait(lock, [&] { return slot.word.load() != word; });
    }
    slot.waiters.fetch_sub(1);
}

// After a change of the slot's word. The fence keeps the change ahead of
// the look at the waiters (a waiter counts itself before it looks at the
// word), and the lock keeps the notice from coming between a waiter's look
// and its wait.
void ReadAhead::Notify(Slot& slot) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (slot.waiters.load() == 0) return;
    { std::lock_guard<std::mutex> lock(slot.mutex); }
    slot.changed.notify_all();
}

unsigned DefaultReadAheadHelpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, 7u);
}

ReadAhead::ReadAhead(std::size_t count, unsigned helpers, ExamineFile examine,
                     const std::atomic<std::uint8_t>& cancel)
    : count_(count), examine_(std::move(examine)), cancel_(cancel) {
    if (helpers == 0 || count < 2 || count > kMostFiles) return;
    helpers = static_cast<unsigned>(std::min<std::size_t>(helpers, count));
    slots_.reset(new Slot[kWindow]);
    noting_ = std::make_unique<Noting>();
    for (std::size_t i = 0; i < kWindow; ++i) slots_[i].word.store(Word(i, kFree), std::memory_order_relaxed);
    helpers_.reserve(helpers);
    try {
        for (unsigned h = 0; h < helpers; ++h) helpers_.emplace_back([this] { Help(); });
    } catch (...) {
        // Fewer helpers than asked for (the system gave no more threads) still read ahead.
        if (helpers_.empty()) slots_.reset();
    }
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::Stop() {
    if (stopping_.exchange(true)) return;
    if (!slots_) return;
    for (std::size_t i = 0; i < kWindow; ++i) {
        slots_[i].word.store(kStoppedWord, std::memory_order_release);
        Notify(slots_[i]);
    }
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
}

void ReadAhead::Fill(std::size_t index, Slot& slot, Noting& noting) {
    noting.box.noted = false;
    if (cancel_.load(std::memory_order_relaxed) != 0) {
        slot.file.onWorker = true;  // the worker stops before it comes to it
    } else {
        try {
            examine_(index, slot.file, noting.prompts);
            slot.file.lastError = platform::LastError();
        } catch (...) {
            slot.file = AheadFile{};
            slot.file.onWorker = true;
        }
        if (noting.box.noted) slot.file.onWorker = true;
    }
    // After a stop the slot stands for nothing any more, and stays so.
    std::uint32_t reading = Word(index, kReading);
    slot.word.compare_exchange_strong(reading, Word(index, kDone), std::memory_order_acq_rel);
    Notify(slot);
}

void ReadAhead::Help() {
    Noting noting;
    for (;;) {
        if (stopping_.load(std::memory_order_acquire) || cancel_.load(std::memory_order_relaxed) != 0) return;
        const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
        if (index >= count_) return;
        Slot& slot = slots_[index % kWindow];
        std::uint32_t word = slot.word.load(std::memory_order_acquire);
        while (IndexOf(word) < index) {  // the slot still stands for a file a window back
            if (stopping_.load(std::memory_order_acquire)) return;
            AwaitChange(slot, word);
            word = slot.word.load(std::memory_order_acquire);
        }
        // Gone past it (the worker took the file itself), or stopped.
        if (word != Word(index, kFree) ||
            !slot.word.compare_exchange_strong(word, Word(index, kReading), std::memory_order_acq_rel))
            continue;
        Fill(index, slot, noting);
    }
}

bool ReadAhead::FillNext(std::size_t taking) {
    std::uint32_t index = next_.load(std::memory_order_relaxed);
    // Only a file whose slot is free already: the worker must not wait for itself.
    if (index >= count_ || index >= taking + kWindow ||
        !next_.compare_exchange_strong(index, index + 1, std::memory_order_relaxed))
        return false;
    Slot& slot = slots_[index % kWindow];
    std::uint32_t word = Word(index, kFree);
    if (!slot.word.compare_exchange_strong(word, Word(index, kReading), std::memory_order_acq_rel)) return false;
    Fill(index, slot, *noting_);
    return true;
}

void ReadAhead::Release(std::size_t index) {
    Slot& slot = slots_[index % kWindow];
    slot.file = AheadFile{};
    slot.word.store(Word(index + kWindow, kFree), std::memory_order_release);
    Notify(slot);
}

AheadFile* ReadAhead::Take(std::size_t index) {
    if (!slots_ || stopping_.load(std::memory_order_relaxed)) return nullptr;
    if (std::exchange(haveTaken_, true)) Release(lastTaken_);
    lastTaken_ = index;
    Slot& slot = slots_[index % kWindow];
    std::uint32_t word = Word(index, kFree);
    if (slot.word.compare_exchange_strong(word, Word(index, kWorker), std::memory_order_acq_rel)) return nullptr;
    // Rather than wait for the helper reading this file, read the next one.
    while (word == Word(index, kReading)) {
        if (!FillNext(index)) AwaitChange(slot, word);
        word = slot.word.load(std::memory_order_acquire);
    }
    return &slot.file;
}
