#pragma once

// The program's command numbers. Menus, toolbars and key tables of every
// window use them; the command table (commands/CommandTable.h) gives each its
// texts, keys and family. Numbers above 0x7FFF reach the toolkit through
// ids::WxId.

// The commands of an open document.
namespace doccmd::id {
constexpr int Learn = 32774;
constexpr int Test = 32775;
constexpr int Match = 32830;
constexpr int Edit = 32779;
constexpr int Shuffle = 32804;
constexpr int NewLesson = 32773;
constexpr int RemoveLesson = 32788;
constexpr int MoveLessonUp = 32808;
constexpr int MoveLessonDown = 32809;
constexpr int Cut = 32785;
constexpr int Copy = 32787;
constexpr int Paste = 32786;
constexpr int Import = 32802;
constexpr int Export = 32803;
constexpr int PrintAsList = 32800;
constexpr int PrintAsFlashcards = 32801;
constexpr int AutoImport = 32781;
constexpr int FileOptions = 32772;
constexpr int Save = 57603;
}  // namespace doccmd::id

// The utility key table "IDR_UTIL_ACCELERATOR" of the dialogs and training
// windows that work with the dictionary tools; each window handles the ids it
// supports.
namespace utilcmd {
constexpr int kEdit = 106;              // F2
constexpr int kLearn = 107;             // F3
constexpr int kTest = 108;              // F4
constexpr int kMatch = 109;             // F5
constexpr int kDictionary = 110;        // F6
constexpr int kKanjiInfo = 111;         // F8
constexpr int kSelectKanji = 112;       // F7
constexpr int kAddToTextpad = 113;      // F9
constexpr int kInsert = 114;            // Insert
constexpr int kDelete = 115;            // Delete
constexpr int kCopy = 117;              // Ctrl+C, Ctrl+Insert
constexpr int kCut = 118;               // Ctrl+X, Shift+Delete
constexpr int kPaste = 119;             // Ctrl+V, Shift+Insert
constexpr int kFind = 122;              // Ctrl+F
constexpr int kLearnShift = 125;        // Shift+F3
constexpr int kTestShift = 126;         // Shift+F4
constexpr int kMatchShift = 127;        // Shift+F5
}  // namespace utilcmd

// The training windows' commands.
namespace trainingcmd {
constexpr int kLearnQuickInfo = 32925;
constexpr int kLearnOptions = 32922;
constexpr int kTestOptions = 32923;
constexpr int kMatchOptions = 32924;
constexpr int kMatchQuickInfo = 32926;
constexpr int kTestQuickInfo = 32927;
constexpr int kConsider1 = 46001;
constexpr int kConsider2 = 46002;
constexpr int kConsider3 = 46003;
constexpr int kStartDirectly = 46004;
constexpr int kStartGradually = 46005;
constexpr int kTestEdit = 46006;
constexpr int kLearnEdit = 46007;
constexpr int kSkills = 46016;
constexpr int kDetailed = 46034;
constexpr int kUndo = 46041;
constexpr int kDeclareKnown = 32909;
constexpr int kPutBack = 32910;
constexpr int kResolve = 32911;
constexpr int kDeclareUnknown = 32912;
// The utility keys that the training windows take.
constexpr int kLearnKey = utilcmd::kLearn;
constexpr int kTestKey = utilcmd::kTest;
constexpr int kDictionary = utilcmd::kDictionary;
constexpr int kKanjiInfo = utilcmd::kKanjiInfo;
constexpr int kSelectKanji = utilcmd::kSelectKanji;
constexpr int kAddToTextpad = utilcmd::kAddToTextpad;
}  // namespace trainingcmd

// The commands of the dictionary window's and the Textpad's toolbars and
// menus.
namespace dictwincmd {
constexpr int kQuery = 1150;
constexpr int kAnalyzeSelection = 1171;
constexpr int kKanjiInfo = 1151;
constexpr int kSelectKanji = 1149;
constexpr int kAddToTextpad = 32821;
constexpr int kAddCellToTextpad = 32936;
constexpr int kAddToStack = 1172;
constexpr int kCopyMenu = 42000;
constexpr int kCopyEntries = 32934;
constexpr int kPrintMenu = 1176;
constexpr int kPrintSelectedList = 32920;
constexpr int kPrintSelectedCards = 32919;
constexpr int kPrintAllList = 40151;   // a number of the language items' range too
constexpr int kPrintAllCards = 40152;
constexpr int kAutoPaste = 1177;
constexpr int kShowOnlyKanji = 1165;
constexpr int kShowAll = 1164;
constexpr int kHiragana = 1153;
constexpr int kRomaji = 1154;
constexpr int kSetup = 42002;
constexpr int kTopmost = 1181;
constexpr int kShowCommon = 1186;
constexpr int kShowUncommon = 1187;
constexpr int kNoHandler = 1158;       // a button of the non-Japanese bar that does nothing
// The Textpad.
constexpr int kPadQuery = 40001;
constexpr int kPadAnalyze = 40002;
constexpr int kPadKanjiInfo = 40003;
constexpr int kPadSelectKanji = 40004;
constexpr int kPadCut = 40005;
constexpr int kPadCopy = 40006;
constexpr int kPadPaste = 40007;
constexpr int kPadKanaMode = 40008;
constexpr int kPadRomajiMode = 40009;
constexpr int kPadConvertToKanji = 40012;
}  // namespace dictwincmd

// The Edit entries dialog: its toolbar, keys and menus.
namespace editcmd {
constexpr int kSave = 46000;
constexpr int kInsert = 1035;
constexpr int kRemove = 1034;
constexpr int kEditCell = 32907;
constexpr int kFindDuplicates = 46008;
constexpr int kSearchBar = 46009;
constexpr int kSearchFont0 = 46010;    // .. 46013: the search font of each attribute
constexpr int kSearchFontLast = 46013;
constexpr int kDefinedOrder = 46038;
constexpr int kMoveUp = 46035;
constexpr int kMoveDown = 46037;
constexpr int kDictionary = 32783;
constexpr int kAnalyze = 32901;
constexpr int kKanjiInfo = 1030;
constexpr int kSelectKanji = 32905;
constexpr int kTextpad = 32908;
constexpr int kCut = 32782;
constexpr int kCopy = 1014;
constexpr int kPaste = 1015;
constexpr int kKanaMode = 32796;
constexpr int kRomajiMode = 32797;
constexpr int kInsertFromDictionary = 32932;
constexpr int kPrintList = 32920;
constexpr int kPrintCards = 32919;
constexpr int kOldestDate = 32921;
constexpr int kTodaysDate = 40099;
constexpr int kResetCounters = 40098;
constexpr int kDefineOrderItem = 46039;
constexpr int kShowOrderItem = 46040;
}  // namespace editcmd

// The kanji information and kanji selection windows (toolbars and menus).
namespace kanjicmd {
constexpr int kQuery = 1150;
constexpr int kKanjiInfo = 1151;
constexpr int kSearchKanji = 1149;
constexpr int kSelectSameRadical = 1174;
constexpr int kAddToTextpad = 32821;
constexpr int kAddToStack = 1172;
constexpr int kCopy = 1158;
constexpr int kHiragana = 1153;
constexpr int kRomaji = 1154;
constexpr int kAlwaysOnTop = 1181;
constexpr int kInfoReplaceTextpad = 32936;
constexpr int kSelectReplaceTextpad = 32935;
}  // namespace kanjicmd

// The context menu and keys of the language-aware edit. The dictionary
// numbers are the Textpad's own.
namespace texteditcmd {
constexpr int kQuery = dictwincmd::kPadQuery;
constexpr int kAnalyze = dictwincmd::kPadAnalyze;
constexpr int kKanjiInfo = dictwincmd::kPadKanjiInfo;
constexpr int kSelectKanji = dictwincmd::kPadSelectKanji;
constexpr int kCut = dictwincmd::kPadCut;
constexpr int kCopy = dictwincmd::kPadCopy;
constexpr int kPaste = dictwincmd::kPadPaste;
constexpr int kKanaMode = dictwincmd::kPadKanaMode;
constexpr int kRomajiMode = dictwincmd::kPadRomajiMode;
constexpr int kConvertToKanji = dictwincmd::kPadConvertToKanji;
constexpr int kAddToTextpad = dictwincmd::kAddToTextpad;
constexpr int kClear = 5000;
constexpr int kSelectAll = 5001;
}  // namespace texteditcmd

// The lesson view's menus: the lesson title's menu, the whole-file menu of
// the "Memora!" button, the legend's ColorMode menu and the view's menu.
// The numbers are also the image numbers of the menus' toolbar strips.
namespace lessonmenucmd {
constexpr int kRename = 32933;
constexpr int kMoveUp = 41006;
constexpr int kMoveDown = 41007;
constexpr int kRemove = 41008;
constexpr int kLearn = 41002;
constexpr int kTest = 41001;
constexpr int kMatch = 41003;
constexpr int kEdit = 44001;
constexpr int kResetLesson = 40100;
constexpr int kStatistics = 32930;
constexpr int kResetFile = 44003;
constexpr int kFileOptions = 41004;
constexpr int kConfigureColorMode = 4012;
constexpr int kUntestedOnTop = 44002;
constexpr int kSortedStacks = 4011;
constexpr int kRepeatAdvisor = 41012;
constexpr int kRefreshDate = 41009;
constexpr int kSuccessRatio = 41010;
constexpr int kFailureCount = 41011;
constexpr int kSuccessCount = 41013;
constexpr int kDefinedOrder = 44004;
constexpr int kInsertLesson = 32773;   // the view's menu
constexpr int kViewFileOptions = 32772;
}  // namespace lessonmenucmd

// The stack's context menu.
namespace stackmenucmd {
constexpr int kLearn = 32774;
constexpr int kTest = 32775;
constexpr int kMatch = 32830;
constexpr int kEdit = 32779;
constexpr int kInsertFromDictionary = 32932;
constexpr int kShuffle = 32804;
constexpr int kCut = 4001;
constexpr int kCopy = 4002;
constexpr int kPaste = 4003;
constexpr int kImport = 32802;
constexpr int kExport = 32803;
constexpr int kPrintList = 32920;
constexpr int kPrintCards = 32919;
constexpr int kOldestDate = 32921;
constexpr int kTodaysDate = 40099;
constexpr int kResetCounters = 40098;
constexpr int kStatistics = 32930;
}  // namespace stackmenucmd

// Command, control and resource ids of the application shell.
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
constexpr int FileMruLast = 57619;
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
