#pragma once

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
