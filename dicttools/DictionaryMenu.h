#pragma once

class ICommandHandlers;

// The commands of the "&Dictionaries" menu and the dictionary toolbar
// (Dictionary, Select Kanji, Textpad, Setup...), registered with the window
// that carries them (the main window).
void BindDictionaryCommands(ICommandHandlers& handlers);
