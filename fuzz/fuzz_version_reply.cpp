// Fuzzes the version check's reply reader, and its test of a whole reply,
// with arbitrary received bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "update/version_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The check never keeps more than this; a copy of exactly the size lets
    // the address sanitizer catch any read past the end.
    if (size > kReplyCapacity) return 0;
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(data[i]);
    // Every prefix as it might have come in so far; a reply that is whole
    // stays whole as more bytes arrive.
    bool whole = false;
    for (std::size_t received = 0; received <= size; ++received) {
        bool now = IsWholeReply(bytes.get(), received);
        if (whole && !now) std::abort();
        whole = now;
    }
    VersionReply reply = ParseVersionReply(bytes.get(), size);
    // Every failure that is not a plain non-200 status says something on the status bar.
    bool silent = reply.outcome == ReplyOutcome::Version || reply.outcome == ReplyOutcome::StatusNotOk;
    if (silent != reply.statusText.empty()) std::abort();
    return 0;
}
