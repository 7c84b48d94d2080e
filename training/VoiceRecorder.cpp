/*
 * Derives the sound folder name from the document path by removing the extension and prefixing the
 * file name.
 */
#include "training/VoiceRecorder.h"

void CVoiceRecorder::SetSoundFolder(const std::string& documentPath) {
    std::string path = documentPath;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    const size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos) path.insert(slash + 1, "mra wav - ");
    soundFolder_ = path;
}
