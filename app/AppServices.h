#pragma once

// Connects the model to the running program: the model's view of the
// installation's languages (through the language tools) and its commands to
// the main window. Installed by start-up, removed by the exit step.
void InstallAppServices();
void RemoveAppServices();

// Installs the program-wide tool-window manager: the dictionary tool windows
// and the document-side host (dicttools/ToolWindowHost.h).
void InstallToolWindowManager();
