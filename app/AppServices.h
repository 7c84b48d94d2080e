#pragma once
#include "dicttools/ToolWindowHost.h"

// Connects the core to the running program: the model's view of the
// installation's languages (through the language tools), its commands to the
// main window, the tool-window manager of the shell (the language choice
// through the Select Language dialog), the Select Language dialog itself and
// the wait dialog for long scans. Installed by start-up, removed by the exit
// step.
void InstallAppServices();
void RemoveAppServices();

// Installs a fresh program-wide tool-window manager in place of the one
// installed: the dictionary tool windows and the document-side host
// (dicttools/ToolWindowHost.h).
void InstallToolWindowManager();

// The dictionary files setup as the program runs it (the Setup command, the
// dictionary window and its question): setup, then, when it changed the
// dictionaries and left the current language without one while a defined
// language has one, that language is made current as its item of the
// "&Options" menu does (posted: the setup may run inside the dictionary
// window, which the language change rebuilds), and a dictionary window that
// was shown opens again for it.
DictionarySetupRunner SetupFollowedByItsLanguage(DictionarySetupRunner setup);
