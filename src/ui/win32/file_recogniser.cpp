// Recognising a file for the update and the drop handler.
#include "ui/win32/file_recogniser.h"

#include "readers/reader_dispatch.h"
#include "shell/win32/error_box.h"

bool RecogniseFile(platform::FileHandle file, TuneRecord& record, const UserPrompts& user,
                   const ReaderOptions& options) {
    std::uint32_t readError = 0;
    const std::string path = record.path;  // as the caller named the file, whatever a reader leaves
    const bool recognised = ReadByExtension(file, record, &readError, options);
    if (readError != 0) {
        platform::SetLastError(readError);
        ReportLastFileError(user, path);
    }
    return recognised;
}

Recogniser FileRecogniser(HWND owner, const ReaderOptions& options) {
    return [owner, options](platform::FileHandle file, TuneRecord& record) {
        return RecogniseFile(file, record, WindowPrompts(owner), options);
    };
}
