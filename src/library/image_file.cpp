// "\Corvinel.dat" beside the executable: saved whole through a temporary file
// that then replaces it, so a failed save never costs the previous image;
// loaded whole into memory and decoded by image_format.cpp.
#include "library/image_file.h"

#include <new>

#include "library/image_format.h"

namespace {

// Reads the file whole. A file too large for memory fails like a read.
FileFetch FetchFile(const std::string& path, FileBytes& bytes) {
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) {
        // Only a file that is not there counts as none; one that is locked
        // or forbidden must not be taken for an empty image and saved over.
        const std::uint32_t error = platform::LastError();
        if (error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound) return FileFetch::Missing;
        return FileFetch::Failed;
    }
    FileFetch result = FileFetch::Failed;
    std::uint64_t size = 0;
    if (platform::GetFileSize64(file, &size)) {
        try {
            if (size > SIZE_MAX) throw std::bad_alloc();
            bytes.data.reset(new std::uint8_t[size ? static_cast<std::size_t>(size) : 1]);
            bytes.size = 0;
            result = FileFetch::Read;
            while (bytes.size < size) {
                std::uint64_t want = size - bytes.size;
                std::uint32_t piece = want > (1u << 30) ? (1u << 30) : static_cast<std::uint32_t>(want);
                std::uint32_t got = 0;
                if (!platform::ReadAt(file, bytes.size, bytes.data.get() + bytes.size, piece, &got)) {
                    result = FileFetch::Failed;
                    break;
                }
                if (got == 0) break;  // the file shrank meanwhile: take what is there
                bytes.size += got;
            }
        } catch (const std::bad_alloc&) {
            platform::SetLastError(platform::kErrorNotEnoughMemory);
            result = FileFetch::Failed;
        }
    }
    platform::CloseFile(file);
    return result;
}

}  // namespace

bool SaveLibraryImage(const LibraryImage& image, const std::string& directory) {
    const std::string target = directory + kImageFileName;
    const std::string temporary = target + ".new";
    platform::FileHandle file = platform::CreateForWrite(temporary);
    if (!file) return false;
    bool written = false;
    try {
        written = WriteImage(image, [file](const std::uint8_t* data, std::size_t size) {
            return platform::WriteAll(file, data, size);
        });
    } catch (const std::bad_alloc&) {
    }
    // The data must be on the disk before the name points at it.
    written = written && platform::FlushFile(file);
    platform::CloseFile(file);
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
                Warn(user, kImageNotKeptText);
                return false;
            }
        }
    }
    if (SaveLibraryImage(image, directory)) return true;
    ReportLastError(user);
    return false;
}

bool LoadLibraryImage(LibraryImage& image, const UserPrompts& user, const std::string& directory) {
    return ReadImageFiles(
        [&directory](const char* fileName, FileBytes& bytes) { return FetchFile(directory + fileName, bytes); },
        image, user);
}
