// The version check's protocol: request bytes, reply reading, version order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "update/update_texts.h"
#include "update/version_protocol.h"

namespace {

using namespace std::string_literals;

// Compares the whole request, including the empty line that ends an HTTP header; without it a
// server would go on waiting for more fields.
TEST(VersionProtocol, RequestIsTheExactGet) {
    EXPECT_EQ(VersionRequest("www.example.net"),
              "GET /software/download/corvinel.version.txt HTTP/1.1\r\nHost: www.example.net\r\n\r\n");
}

// Port 80 is the default for http and is left out of the address, while another port such as 8080
// must be written.
TEST(VersionProtocol, ProductPageOnTheSameServer) {
    EXPECT_EQ(ProductPageUrl({"www.example.net", 80}), "http://www.example.net/software/products.php");
    EXPECT_EQ(ProductPageUrl({"127.0.0.1", 8080}), "http://127.0.0.1:8080/software/products.php");
}

// One reply and what the parser must make of it. The version counts only when the outcome is
// Version; the other rows leave it empty.
struct ReplyCase {
    const char* name;
    std::string bytes;
    ReplyOutcome outcome;
    std::string statusText;
    VersionNumber version;
};

// Ends just after a complete header line, so a row can append another field or the "\r\n" that
// closes the header. It must stay above kReplies: objects in one source file are initialised in
// order of definition, and the rows copy this string.
const std::string kOkHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";

const ReplyCase kReplies[] = {
    {"stock server reply",
     "HTTP/1.0 200 OK\r\nServer: SimpleHTTP/0.6 Python/3.11.2\r\nContent-type: text/plain\r\nContent-Length: 8\r\n"
     "Last-Modified: Tue, 02 Jan 2024 10:00:00 GMT\r\n\r\n1.4.0.3\n",
     ReplyOutcome::Version, "", {1, 4, 0, 3}},
    {"text after the fourth number", kOkHead + "Content-Length: 15\r\n\r\n1.3.9.50 (beta)", ReplyOutcome::Version, "",
     {1, 3, 9, 50}},
    {"largest numbers", kOkHead + "Content-Length: 23\r\n\r\n65535.65535.65535.65535", ReplyOutcome::Version, "",
     {65535, 65535, 65535, 65535}},
    {"reason missing: the next word is taken", "HTTP/1.1 200\r\nContent-Length: 7\r\n\r\n1.4.0.2",
     ReplyOutcome::Version, "", {1, 4, 0, 2}},
    {"nothing", "", ReplyOutcome::NoResponse, "No response to HTTP GET command", {}},
    {"not http", "<html>hello</html>", ReplyOutcome::BadStatusLine,
     "Failed to convert fields in response header (0)", {}},
    {"bad minor", "HTTP/1.x 200 OK\r\n\r\n", ReplyOutcome::BadStatusLine,
     "Failed to convert fields in response header (1)", {}},
    {"status line only", "HTTP/1.1 200", ReplyOutcome::BadStatusLine,
     "Failed to convert fields in response header (3)", {}},
    {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot Found", ReplyOutcome::StatusNotOk, "", {}},
    {"no length", kOkHead + "\r\n1.4.0.3", ReplyOutcome::NoContentLength, "Content-Length not found", {}},
    {"length in lower case", kOkHead + "content-length: 7\r\n\r\n1.4.0.3", ReplyOutcome::NoContentLength,
     "Content-Length not found", {}},
    {"NUL ends the header text", "HTTP/1.1 200 OK\r\n\0Content-Length: 7\r\n\r\n1.4.0.3"s,
     ReplyOutcome::NoContentLength, "Content-Length not found", {}},
    {"length not a number", kOkHead + "Content-Length: seven\r\n\r\n1.4.0.3", ReplyOutcome::BadContentLength,
     "Failed to convert field in Content-Length", {}},
    {"negative length", kOkHead + "Content-Length: -5\r\n\r\n1.4.0.3", ReplyOutcome::BadContentLength,
     "Failed to convert field in Content-Length", {}},
    {"length beyond the data", kOkHead + "Content-Length: 4000\r\n\r\n1.4.0.3", ReplyOutcome::IncompleteBody,
     "Incomplete response body (7 of 4000 bytes)", {}},
    {"length beyond int", kOkHead + "Content-Length: 99999999999\r\n\r\n1.4.0.3", ReplyOutcome::BadContentLength,
     "Failed to convert field in Content-Length", {}},
    {"header never closed", kOkHead + "Content-Length: 7\r\n", ReplyOutcome::IncompleteHeader,
     "Incomplete response header", {}},
    {"no line ends at all", "HTTP/1.1 200 OK Content-Length: 7 1.4.0.3", ReplyOutcome::IncompleteHeader,
     "Incomplete response header", {}},
    {"body missing", kOkHead + "Content-Length: 7\r\n\r\n", ReplyOutcome::IncompleteBody,
     "Incomplete response body (0 of 7 bytes)", {}},
    {"empty body", kOkHead + "Content-Length: 0\r\n\r\n", ReplyOutcome::BadVersionText,
     "Failed to convert fields in version string (0)", {}},
    {"bad version", kOkHead + "Content-Length: 8\r\n\r\n1.4.beta", ReplyOutcome::BadVersionText,
     "Failed to convert fields in version string (2)", {}},
    {"number beyond 16 bits", kOkHead + "Content-Length: 11\r\n\r\n1.4.0.65536", ReplyOutcome::BadVersionText,
     "Failed to convert fields in version string (3)", {}},
    {"minus sign", kOkHead + "Content-Length: 8\r\n\r\n1.-4.0.3", ReplyOutcome::BadVersionText,
     "Failed to convert fields in version string (1)", {}},
    {"body is the last Content-Length bytes", kOkHead + "Content-Length: 5\r\n\r\n1.4.0.3",
     ReplyOutcome::BadVersionText, "Failed to convert fields in version string (3)", {}},
    {"NUL ends the version text", kOkHead + "Content-Length: 8\r\n\r\n1.4\0.0.3"s, ReplyOutcome::BadVersionText,
     "Failed to convert fields in version string (2)", {}},
};

// All rows run in one test with EXPECT checks, so one bad row does not hide the others, and the
// trace names the row that failed.
TEST(VersionProtocol, ReadsRepliesStrictlyWithinTheBytes) {
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        // A copy of exactly the reply's size, so a read past it is caught by the sanitizers.
        std::unique_ptr<char[]> bytes(new char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.get());
        VersionReply reply = ParseVersionReply(bytes.get(), c.bytes.size());
        EXPECT_EQ(reply.outcome, c.outcome);
        EXPECT_EQ(reply.statusText, c.statusText);
        // On any other outcome the version is left unchecked, so the parser is not bound to a
        // particular value there.
        if (c.outcome == ReplyOutcome::Version) {
            EXPECT_EQ(reply.version, c.version);
        }
    }
}

// Whole means that waiting for more bytes cannot help, not that the reply is valid. A closed
// header with a missing or unreadable Content-Length therefore counts as whole, and
// ParseVersionReply is what reports the error.
TEST(VersionProtocol, AReplyIsWholeOnceItsHeaderAndBodyAreIn) {
    const std::string reply = kOkHead + "Content-Length: 8\r\n\r\n1.4.0.3\n";
    // Adding 4 steps over "\r\n\r\n" to the first byte of the body. The body has 8 bytes, so
    // headerEnd + 7 is one byte short, and headerEnd - 2 cuts off the empty line that closes the
    // header.
    const std::size_t headerEnd = reply.find("\r\n\r\n") + 4;
    const std::pair<const char*, std::pair<std::string, bool>> cases[] = {
        {"nothing yet", {"", false}},
        {"part of the header", {reply.substr(0, 20), false}},
        {"the header without its empty line", {reply.substr(0, headerEnd - 2), false}},
        {"the header alone", {reply.substr(0, headerEnd), false}},
        {"part of the body", {reply.substr(0, headerEnd + 7), false}},
        {"the whole reply", {reply, true}},
        {"more than the Content-Length", {reply + "extra", true}},
        {"no Content-Length: nothing more to wait for", {kOkHead + "\r\n", true}},
        {"an unreadable Content-Length", {kOkHead + "Content-Length: x\r\n\r\n", true}},
        {"a Content-Length in the body does not count", {kOkHead + "\r\nContent-Length: 99\r\n", true}},
        {"an empty body", {kOkHead + "Content-Length: 0\r\n\r\n", true}},
    };
    for (const auto& [what, c] : cases) {
        // Exactly the bytes received, so a read past them is caught by the sanitizers.
        std::unique_ptr<char[]> bytes(new char[c.first.size()]);
        std::copy(c.first.begin(), c.first.end(), bytes.get());
        EXPECT_EQ(IsWholeReply(bytes.get(), c.first.size()), c.second) << what;
    }
}

// The table above checks only the outcome and the empty status text of a 404. The code itself must
// survive too, since CheckFailedText builds its message from it when there is no status text.
TEST(VersionProtocol, StatusCodeIsKeptForANonOkReply) {
    std::string bytes = "HTTP/1.1 404 Not Found\r\n\r\n";
    EXPECT_EQ(ParseVersionReply(bytes.data(), bytes.size()).statusCode, 404);
}

TEST(VersionNumber, NewerWhenTheFirstDifferenceIsGreater) {
    const VersionNumber running{1, 4, 0, 2};
    EXPECT_TRUE(IsNewerVersion({1, 4, 0, 3}, running));
    EXPECT_FALSE(IsNewerVersion({1, 4, 0, 2}, running));
    EXPECT_FALSE(IsNewerVersion({1, 3, 9, 50}, running));
    EXPECT_TRUE(IsNewerVersion({1, 4, 1, 0}, running));
    // Even the largest lower fields cannot outweigh a greater major number.
    EXPECT_TRUE(IsNewerVersion({2, 0, 0, 0}, {1, 65535, 65535, 65535}));
    EXPECT_FALSE(IsNewerVersion({1, 3, 65535, 65535}, running));
}

// Each 32-bit word packs two numbers, the high half first: 0x00010004 is 1 and 4, and 0x00030FFF
// is 3 and 4095.
TEST(VersionNumber, FileWordsGiveMajorMinorBuildRevision) {
    EXPECT_EQ(VersionFromFileWords(0x00010004, 0x00000002), (VersionNumber{1, 4, 0, 2}));
    // 0xFFFE has its top bit set and must come out as 65534, not as a negative number.
    EXPECT_EQ(VersionFromFileWords(0xFFFE0001, 0x00030FFF), (VersionNumber{65534, 1, 3, 4095}));
}

// A status text, when there is one, is shown as the reason and the code is not mentioned, as with
// 200 here. Only an empty text makes the message fall back to the status code.
TEST(UpdateTexts, AFailedCheckSaysWhy) {
    EXPECT_EQ(CheckFailedText("example.com", "Content-Length not found", 200),
              "The latest version could not be read from example.com.\n\nContent-Length not found");
    EXPECT_EQ(CheckFailedText("example.com", "", 404),
              "The latest version could not be read from example.com.\n\nThe server answered with status 404.");
}

// The version appears as four numbers joined by dots, with zeros kept: {1, 4, 0, 3} reads 1.4.0.3.
TEST(UpdateTexts, MessagesCarryTheServersVersion) {
    EXPECT_EQ(UpdateAvailableText({1, 4, 0, 3}),
              "An updated version (1.4.0.3) of \"Corvinel\" is now available.\n\nWould you like to download?");
    EXPECT_EQ(UpToDateText({1, 3, 9, 50}), "You are using the lastest version (1.3.9.50) of the application.");
}

}  // namespace
