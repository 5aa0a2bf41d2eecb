// The record through which the logic reaches the user: the error box gets the
// thread's last error, and a record without functions stays silent and says No.
#include <gtest/gtest.h>

#include "base/system_error_text.h"
#include "base/user_prompts.h"
#include "platform/platform.h"
#include "prompt_recorder.h"

namespace {

using testing_support::PromptKind;
using testing_support::PromptRecorder;

TEST(UserPrompts, ErrorBoxShowsTheLastErrorAndKeepsIt) {
    PromptRecorder boxes;
    platform::SetLastError(2);
    EXPECT_EQ(ReportLastError(boxes.Prompts()), 2u);
    EXPECT_EQ(platform::LastError(), 2u);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_EQ(boxes.Seen()[0].text, SystemErrorText(2));
}

// The box keeps the system's text and adds a line naming the file; a record
// that shows no such box shows the plain one.
TEST(UserPrompts, AFilesErrorBoxNamesTheFile) {
    PromptRecorder boxes;
    platform::SetLastError(platform::kErrorHandleEof);
    EXPECT_EQ(ReportLastFileError(boxes.Prompts(), "C:\\Music\\big.mp3"), platform::kErrorHandleEof);
    EXPECT_EQ(platform::LastError(), platform::kErrorHandleEof);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, SystemErrorText(platform::kErrorHandleEof) + "File: C:\\Music\\big.mp3");
    EXPECT_EQ(FileErrorText(0x12345678, "a.mp3"),
              "The operating system returned the following error: 0x12345678 (message string not found)\r\n"
              "File: a.mp3");
    UserPrompts plain = boxes.Prompts();
    plain.showFileError = nullptr;
    platform::SetLastError(platform::kErrorHandleEof);
    ReportLastFileError(plain, "a.mp3");
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].text, SystemErrorText(platform::kErrorHandleEof));
}

TEST(UserPrompts, QuestionsAndWarningsReachTheRecord) {
    PromptRecorder boxes({testing_support::kYes});
    EXPECT_TRUE(AskYesNo(boxes.Prompts(), "First?"));
    EXPECT_FALSE(AskYesNo(boxes.Prompts(), "Second?"));  // the queue is used up: No
    Warn(boxes.Prompts(), "Careful");
    ASSERT_EQ(boxes.Seen().size(), 3u);
    EXPECT_EQ(boxes.Seen()[1].kind, PromptKind::Question);
    EXPECT_EQ(boxes.Seen()[1].text, "Second?");
    EXPECT_EQ(boxes.Seen()[2].kind, PromptKind::Warning);
}

TEST(UserPrompts, EmptyRecordShowsNothingAndAnswersNo) {
    platform::SetLastError(5);
    EXPECT_EQ(ReportLastError({}), 5u);
    EXPECT_FALSE(AskYesNo({}, "Anyone?"));
    Warn({}, "Nobody hears this");
}

}  // namespace
