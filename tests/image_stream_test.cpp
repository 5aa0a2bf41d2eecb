// The library image decoded as its bytes arrive: whatever the pieces the
// file comes in and however small the buffer, the result is that of the
// whole bytes in memory; a read that fails keeps what came before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/format_text.h"
#include "base/system_error_text.h"
#include "library/image_file.h"
#include "library/image_format.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;

// Gathers the pieces WriteImage hands to its sink into one string, so that two images can be
// compared byte for byte through their encodings.
std::string Encode(const LibraryImage& image) {
    std::string out;
    WriteImage(image, [&out](const std::uint8_t* data, std::size_t size) {
        out.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    return out;
}

// Passes on a pointer and a length taken from the string, so the string has to stay alive and
// unchanged for as long as the view is read.
ByteView View(const std::string& bytes) { return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}; }

// Texts longer than both the smallest buffer and the file reader's own.
LibraryImage LongTextImage() {
    LibraryImage image;
    for (int i = 0; i < 3; ++i) {
        TuneRecord tune;
        // The middle path takes 9 + 70000 + 4 = 70013 characters, the other two 313 each.
        tune.path = "C:\\Music\\" + std::string(i == 1 ? 70000 : 300, static_cast<char>('a' + i)) + ".mp3";
        tune.size = 1000u + static_cast<std::uint32_t>(i);
        // i % 2 is 1 for the middle tune alone, which gives the single manual selection expected
        // once the file has been loaded.
        tune.selected = i % 2;
        tune.type = kAudioMp3;
        tune.duration = 60;
        // The empty artist is still a tag, so a text of length zero has to pass through the
        // decoder beside the very long ones.
        tune.tags = {{kTagTitle, std::string(i == 2 ? 66000 : 5, 't')}, {kTagGenre, "Rock"}, {kTagArtist, ""}};
        AppendTune(image, std::move(tune));
    }
    image.genres = {{"Rock", 3, 1}};
    image.artists = {{std::string(400, 'n'), 3, 0}};
    return image;
}

TEST(ImageStream, PiecesAndBufferSizesDecodeAsTheWholeBytes) {
    const std::string whole = Encode(LongTextImage());
    const std::string older = std::string(8, '\x01') + std::string(300, '\0');
    // Cut inside the header, the first path, the long path, the long title and the artists.
    const std::vector<std::string> files = {whole,
                                            whole.substr(0, 100),
                                            whole.substr(0, 300),
                                            whole.substr(0, 40000),
                                            whole.substr(0, 140000),
                                            whole.substr(0, whole.size() - 10),
                                            older,
                                            older.substr(0, 20)};
    for (const std::string& file : files) {
        LibraryImage expected;
        // The decoder for bytes in memory sets the result and the image that the streamed runs
        // must match, so the cut files need no expectations written by hand.
        const ImageReadResult expectedResult = ReadCurrentImage(View(file), expected);
        for (std::size_t piece : {0, 1, 3, 255, 4096}) {
            for (std::size_t buffer : {kImageHeaderSize, kImageHeaderSize + 3, kImageReadBufferSize}) {
                SCOPED_TRACE(testing::Message() << file.size() << " bytes, pieces " << piece << ", buffer " << buffer);
                MemoryStream stream(View(file), piece);
                LibraryImage image;
                WholeFileBytes rest;
                ASSERT_EQ(ReadCurrentImage(stream, image, rest, buffer), expectedResult);
                EXPECT_EQ(Encode(image), Encode(expected));
                // Telling the format uses up bytes of the stream, so for a file in another format
                // rest must hold everything from the first byte on, not merely what was left
                // unread.
                if (expectedResult == ImageReadResult::NotCurrentFormat) {
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.data.get()), rest.size), file);
                }
            }
        }
    }

    // And through the file itself.
    ScratchDir dir;
    ASSERT_TRUE(SaveLibraryImage(LongTextImage(), dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.dat")), whole);
    PromptRecorder boxes;
    LibraryImage loaded;
    EXPECT_TRUE(LoadLibraryImage(loaded, boxes.Prompts(), dir.Path()));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Encode(loaded), whole);
    EXPECT_EQ(loaded.manualSelections.size(), 1u);
}

// Fails with a device error once `good` bytes have been given.
class FailingStream : public ByteStream {
public:
    FailingStream(const std::string& bytes, std::size_t good) : bytes_(bytes), good_(good) {}
    // Tells the full length although only good_ bytes will come, so the shortage shows as a failed
    // read and not as a shorter file.
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Read(std::uint8_t* data, std::size_t size, std::size_t* got) override {
        if (offset_ >= good_) {
            platform::SetLastError(platform::kErrorIoDevice);
            return false;
        }
        // good_ - offset_ cannot wrap, as the check above has ruled out offset_ >= good_. With
        // good_ 100, a request for 255 bytes gets 100 and the next one fails.
        size = std::min(size, good_ - offset_);
        std::memcpy(data, bytes_.data() + offset_, size);
        offset_ += size;
        *got = size;
        return true;
    }

private:
    std::string bytes_;
    std::size_t good_;
    std::size_t offset_ = 0;
};

TEST(ImageStream, AFailedReadKeepsTheRecordsBeforeItAndReportsItsError) {
    LibraryImage image = LongTextImage();
    const std::string whole = Encode(image);
    LibraryImage firstTwo;
    firstTwo.tunes.assign(image.tunes.begin(), std::next(image.tunes.begin(), 2));
    // Taken as the offset at which the third tune starts: 20 bytes past it lies inside that
    // record, whose path alone has 313 characters.
    const std::size_t thirdTune = Encode(firstTwo).size();

    struct Case {
        const char* name;
        std::size_t good;
        std::size_t tunes;
    } cases[] = {{"inside the header", 100, 0}, {"inside the third tune", thirdTune + 20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        LibraryImage loaded;
        EXPECT_FALSE(ReadImageFiles(
            [&](const char* name, std::unique_ptr<ByteStream>& stream) {
                if (std::string(name) != kImageFileName) return FileFetch::Missing;
                stream = std::make_unique<FailingStream>(whole, c.good);
                return FileFetch::Read;
            },
            loaded, boxes.Prompts()));
        EXPECT_EQ(loaded.tunes.size(), c.tunes);
        // The genres are counted again from the tunes kept.
        std::set<std::string> genres;
        // Cut in the header, no tune and so no genre is left; cut in the third tune, the two kept
        // tunes share Rock, which the set holds once.
        for (const TuneRecord& tune : loaded.tunes)
            if (auto genre = tune.Genre()) genres.insert(*genre);
        EXPECT_EQ(loaded.genres.size(), genres.size());
        // The single warning names the device error that the stream set just before returning
        // false, so the code must be picked up before another call replaces it.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        EXPECT_EQ(boxes.Seen()[0].text, FormatText(kImageDamagedText, "Corvinel.dat",
                                                   SystemReasonText(platform::kErrorIoDevice).c_str()));
    }
}

}  // namespace
