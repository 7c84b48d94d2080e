#pragma once
#include <string>

// The parts of a slash-separated file path.

// The folder part: "." for a bare name, "/" for a file in the root folder.
std::string FolderOfPath(const std::string& path);
// The part after the last slash (the whole path when there is none).
std::string FileNameOfPath(const std::string& path);
// The path as an absolute one: a relative path is taken from the current
// folder (now), with "./" parts and doubled slashes left out. Links and ".."
// stay as written. Empty stays empty.
std::string AbsolutePath(const std::string& path);
