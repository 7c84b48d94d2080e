#pragma once

class CMainFrame;

// The commands of the "&Dictionaries" menu and the dictionary toolbar
// (Dictionary, Select Kanji, Textpad, Setup...), bound on the main frame.
void BindDictionaryCommands(CMainFrame& frame);
