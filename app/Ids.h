#pragma once

#include "commands/DocumentCommands.h"

// Command, control and resource ids of the application shell. The numbers are
// the program's own command numbers; menus, toolbars and accelerators use them
// as wx ids.
namespace ids {
// Resources
constexpr int kMainMenu = 128;          // menu without documents; also the main frame
constexpr int kDesktopTemplate = 129;   // ".mra" documents and their menu
constexpr int kHandheldTemplate = 130;  // ".mrm" documents and their menu
constexpr int kTrayMenu = 148;
constexpr int kSplashBitmap = 156;

// File
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = doccmd::id::Save;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FileMru1 = 57616;         // .. 57619: the recent-file list
constexpr int AppExit = 57665;
constexpr int AppAbout = 57664;
constexpr int HelpIndex = 57670;        // F1

// Options
constexpr int PropagateFileOptions = 32819;
constexpr int XpMenus = 32825;
constexpr int FontOfLanguage = 48014;
constexpr int Languages = 32798;
constexpr int LanguageFirst = 40101;    // .. 40151
constexpr int LanguageLast = 40151;

// Tools: the document commands' own numbers
using namespace doccmd::id;
constexpr int ImportFromFile = doccmd::id::Import;
constexpr int ExportToFile = doccmd::id::Export;
constexpr int FindEntries = 32850;      // opens the Find dialog

// Wordlists
constexpr int OnlineArchive = 48000;
constexpr int ImportWizard = 48005;

// Dictionaries
constexpr int Dictionary = 1169;
constexpr int SelectKanji = 1168;
constexpr int Textpad = 32822;
constexpr int DictSetup = 32771;

// Window: toolbar toggles (also the toolbars' control ids)
constexpr int BarFiles = 32814;
constexpr int BarSelectedFile = 32813;
constexpr int BarSelectedStack = 32812;
constexpr int BarDict = 32810;
constexpr int BarWordlists = 48010;
constexpr int StatusBar = 59393;
constexpr int WindowCascade = 57650;
constexpr int WindowTile = 57651;
constexpr int WindowArrange = 57649;

// Help
constexpr int HelpTopics = 32823;
constexpr int HelpLanguageTools = 32824;
constexpr int HelpTutorials = 48003;
constexpr int CheckForUpdate = 48001;

// Tray
constexpr int PasteToDictionary = 32816;
constexpr int PasteToKanjiInfo = 32817;
constexpr int PasteToKanjiSelection = 32818;

// Not in a menu
constexpr int ConfigureColorMode = 8014;

// Menu and toolbar item ids of wx must stay below 0x7FFF: the commands
// numbered above it (the framework's file and window commands, the word-list
// commands, the language items and the program's 32768.. commands) are
// shifted into free ranges. Bind and compare wx ids through these two.
constexpr int WxId(int command) {
    if (command >= 57000 && command < 60000) return command - 30000;  // 27000..29999
    if (command >= 48000 && command < 49000) return command - 30000;  // 18000..18999
    if (command >= 46000 && command < 47000) return command - 20000;  // 26000..26999
    if (command >= 40000 && command < 41000) return command - 20000;  // 20000..20999
    if (command >= 32768 && command < 33000) return command - 10000;  // 22768..22999
    return command;
}
constexpr int CommandOf(int wxId) {
    if (wxId >= 27000 && wxId < 30000) return wxId + 30000;
    if (wxId >= 18000 && wxId < 19000) return wxId + 30000;
    if (wxId >= 26000 && wxId < 27000) return wxId + 20000;
    if (wxId >= 20000 && wxId < 21000) return wxId + 20000;
    if (wxId >= 22768 && wxId < 23000) return wxId + 10000;
    return wxId;
}

// Timers
constexpr int SplashTimer = 101;
constexpr int SplashTimerMs = 2000;
}  // namespace ids
