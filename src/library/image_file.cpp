// "\Corvinel.dat" beside the executable: saved whole through a temporary file
// that then replaces it, so a failed save never costs the previous image;
// read in order and decoded as it arrives by image_format.cpp.
#include "library/image_file.h"

#include <memory>
#include <new>

#include "base/format_text.h"
#include "base/scoped_file.h"
#include "base/system_error_text.h"
#include "library/image_format.h"

namespace {

// A file of the image folder, read in order with positioned reads: the
// decoding takes it a buffer at a time instead of holding the whole file.
class FileStream : public ByteStream {
public:
    FileStream(platform::FileHandle file, std::uint64_t size) : file_(file), size_(size) {}
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint8_t* data, std::size_t size, std::size_t* got) override {
        std::uint32_t piece = size > (1u << 30) ? (1u << 30) : static_cast<std::uint32_t>(size);
        std::uint32_t read = 0;
        if (!platform::ReadAt(file_.handle, offset_, data, piece, &read)) return false;
        offset_ += read;
        *got = read;
        return true;
    }

private:
    ScopedFile file_;
    std::uint64_t size_;
    std::uint64_t offset_ = 0;
};

FileFetch OpenFile(const std::string& path, std::unique_ptr<ByteStream>& stream) {
    ScopedFile file(path);
    if (!file.handle) {
        // Only a file that is not there counts as none; one that is locked
        // or forbidden must not be taken for an empty image and saved over.
        const std::uint32_t error = platform::LastError();
        if (error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound) return FileFetch::Missing;
        return FileFetch::Failed;
    }
    std::uint64_t size = 0;
    if (!platform::GetFileSize64(file.handle, &size)) return FileFetch::Failed;
    try {
        stream.reset(new FileStream(file.handle, size));
    } catch (const std::bad_alloc&) {
        platform::SetLastError(platform::kErrorNotEnoughMemory);
        return FileFetch::Failed;
    }
    file.Release();  // the stream closes it
    return FileFetch::Read;
}

}  // namespace

bool SaveLibraryImage(const LibraryImage& image, const std::string& directory) {
    const std::string target = directory + kImageFileName;
    const std::string temporary = target + ".new";
    ScopedFile file(platform::CreateForWrite(temporary));
    if (!file.handle) return false;
    bool written = false;
    try {
        written = WriteImage(image, [&file](const std::uint8_t* data, std::size_t size) {
            return platform::WriteAll(file.handle, data, size);
        });
    } catch (const std::bad_alloc&) {
    }
    // The data must be on the disk before the name points at it.
    written = written && platform::FlushFile(file.handle);
    file.Close();
    if (written && platform::MoveReplace(temporary, target)) return true;
    // The caller reports the failure, not the clean-up's.
    const std::uint32_t error = platform::LastError();
    platform::DeleteFileAt(temporary);
    platform::SetLastError(error);
    return false;
}

bool SaveLibraryImageAtExit(const LibraryImage& image, bool loadedWhole, const UserPrompts& user,
                            const std::string& directory) {
    if (!loadedWhole) {
        const std::string target = directory + kImageFileName;
        if (!platform::MoveReplace(target, target + kDamagedImageSuffix)) {
            const std::uint32_t error = platform::LastError();
            // Gone meanwhile: there is nothing left to lose.
            if (error != platform::kErrorFileNotFound && error != platform::kErrorPathNotFound) {
                Warn(user, FormatText(kImageNotKeptText, target.c_str()));
                return false;
            }
        }
    }
    if (SaveLibraryImage(image, directory)) return true;
    const std::uint32_t error = platform::LastError();
    Warn(user, FormatText(kImageNotSavedText, (directory + kImageFileName).c_str(), SystemReasonText(error).c_str()));
    platform::SetLastError(error);
    return false;
}

bool LoadLibraryImage(LibraryImage& image, const UserPrompts& user, const std::string& directory) {
    return ReadImageFiles(
        [&directory](const char* fileName, std::unique_ptr<ByteStream>& stream) {
            return OpenFile(directory + fileName, stream);
        },
        image, user, directory + kImageFileName);
}
