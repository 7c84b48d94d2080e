#pragma once
#include <string>

// What the Edit dialog asks about spoken recordings of entries. The program
// records and plays no sound: the recorder keeps the name of a sound folder
// for the open document and answers that no recording exists. Nothing
// creates, reads or writes that folder.
class CVoiceRecorder {
public:
    // The document's path without its extension, with "mra wav - " put in
    // front of the file name: /lists/French.mra -> /lists/mra wav - French.
    void SetSoundFolder(const std::string& documentPath);
    const std::string& GetSoundFolder() const { return soundFolder_; }
    // False for every key (attribute 1 followed by attribute 2).
    bool HasRecording(const std::string& key) const { return false; }

private:
    std::string soundFolder_;
};
