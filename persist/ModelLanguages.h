#pragma once
// Connects the document model's view of the installation's languages
// (IModelLanguages) to the language tools, so that attribute fonts and
// character sets come from the language records. The program installs it at
// start-up; the probe and the stored-form tests install it too.
#include <memory>

class IModelLanguages;
// Returns the object installed before.
std::shared_ptr<IModelLanguages> InstallLanguageToolsForModel();
