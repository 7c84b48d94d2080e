// The voice recorder: the sound folder name rule; no recording exists.
#include <gtest/gtest.h>

#include "training/VoiceRecorder.h"

namespace {

// Each case gives the gtest name, the document path handed to SetSoundFolder and the folder
// expected back.
struct FolderCase {
    const char* name;
    const char* path;
    const char* folder;
};
class VoiceFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(VoiceFolder, FollowsTheDocumentPath) {
    CVoiceRecorder recorder;
    // A new recorder reports an empty folder until a path is set.
    EXPECT_EQ(recorder.GetSoundFolder(), "");
    recorder.SetSoundFolder(GetParam().path);
    // From the cases: the directory part is kept, "mra wav - " goes before the file name and only
    // the last extension is dropped, so "words.mra.mrm" gives "mra wav - words.mra". A path with
    // no directory gives the bare name with no prefix ("French.mra" gives "French"), and an empty
    // path gives an empty folder.
    EXPECT_EQ(recorder.GetSoundFolder(), GetParam().folder);
}

// The lambda names each instance after its case, so a failure reads as, for example,
// Cases/VoiceFolder.Backslashes.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceFolder,
                         ::testing::Values(FolderCase{"Backslashes", "C:\\Lists\\French.mra", "C:\\Lists\\mra wav - French"},
                                           FolderCase{"LastDotOnly", "/home/u/lists/words.mra.mrm", "/home/u/lists/mra wav - words.mra"},
                                           FolderCase{"NoFolder", "French.mra", "French"},
                                           FolderCase{"NoExtension", "/lists/noext", "/lists/mra wav - noext"},
                                           FolderCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Even with a folder set, neither an empty key nor a word has a recording.
TEST(VoiceRecorder, HasNoRecordingForAnyKey) {
    CVoiceRecorder recorder;
    recorder.SetSoundFolder("/lists/French.mra");
    EXPECT_FALSE(recorder.HasRecording(""));
    EXPECT_FALSE(recorder.HasRecording("chatcat"));
}

}  // namespace
