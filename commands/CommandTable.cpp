/*
 * Builds the program's command table and the smaller per-window scope tables, and answers lookups
 * on them: status text and tooltip (the prompt split at its first "\n"), menu text for one or
 * several selected items, and key bindings parsed from key strings. Commands() and Commands(Scope)
 * each build their tables once, on first use, in function-local statics. Each scope-indexed cache
 * is filled in the order of kScopes, and InfoOf's position in kScopes is its index, so the caches
 * and kScopes must stay in step. CommandOfKey first looks for an exact key match, then, for scopes
 * that allow it, for the binding whose modifiers are a subset of those held.
 */
#include "commands/CommandTable.h"

#include "commands/SelectionMenu.h"

namespace cmd {

namespace {
using F = Family;
namespace d = doccmd::id;
namespace t = trainingcmd;
namespace u = utilcmd;
namespace w = dictwincmd;

// Each row is id, family, menu text, key strings, prompt, the key tables its keys go into, flags
// and lastId. A row with lastId stands for the whole range from its id up to lastId: the
// recent-file row covers 57616..57619 and the language row covers 40101..40151. Rows without
// key-table bits, such as Close, give no bindings to KeysOf(KeyTable). Because FindIn returns the
// first match, a second row with the same id, or an id inside an earlier row's range, would never
// be found.
std::vector<Command> MakeTable() {
    std::vector<Command> rows = {
        // ---- File
        {ids::FileNew, F::File, "&New\tCtrl+N", {"Ctrl+N"}, "Create a new document\nNew", kMainKeys},
        {ids::FileOpen, F::File, "&Open...\tCtrl+O", {"Ctrl+O"}, "Open an existing document\nOpen", kMainKeys},
        {ids::FileClose, F::File, "&Close", {}, "Close the active document\nClose"},
        {ids::FileSave, F::File, "&Save\tCtrl+S", {"Ctrl+S"}, "Save the active document\nSave", kMainKeys,
         kDocumentState},
        {ids::FileSaveAs, F::File, "Save &As...", {}, "Save the active document with a new name\nSave As"},
        {ids::FileMru1, F::File, "Recent File", {}, "", 0, 0, ids::FileMruLast},
        {ids::AppExit, F::File, "E&xit", {}, "Quit the application; prompts to save documents\nExit"},

        // ---- Options, help and the other commands without a document
        {ids::FilePrintSetup, F::Application, "P&rint Setup...", {},
         "Change the printer and printing options\nPrint Setup"},
        {ids::PropagateFileOptions, F::Application, "&Propagate File Options...", {},
         "Set the options of the current file for all open files\nPropagate File Options"},
        {ids::XpMenus, F::Application, "Office &XP menus", {},
         "User Office XP style menus on all Windows Versions", 0, kCheckItem},
        {ids::FontOfLanguage, F::Application, "Font of &current Language...", {}, ""},
        {ids::Languages, F::Application, "&Languages...", {}, "Set the display-font"},
        {ids::LanguageFirst, F::Application, "", {}, "", 0, kCheckItem, ids::LanguageLast},
        {ids::AppAbout, F::Application, "&About", {},
         "Display program information, version number and copyright\nAbout"},
        {ids::HelpTopics, F::Application, "&Memora topics...", {}, "General help topics"},
        {ids::HelpLanguageTools, F::Application, "&Language Tools topics...", {}, "Japanese tool help"},
        {ids::HelpTutorials, F::Application, "&Tutorials...", {}, "Tutorials"},
        {ids::HelpIndex, F::Application, "", {"F1"}, "", kMainKeys},
        {ids::CheckForUpdate, F::Application, "&Check for update...", {},
         "Connect to internet and check for new version of Memora"},
        {ids::OnlineArchive, F::Application, "&Online Wordlist Archive...", {}, "Open Memora online wordlist archive"},

        // ---- The commands of an open document
        {d::Learn, F::Document, "&Learn\tF3", {"F3", "Shift+F3"},
         "Learn the entries in the currently selected stack(s)\nLearn", kMainKeys},
        {d::Test, F::Document, "&Test\tF4", {"F4", "Shift+F4"},
         "Test the entries in the currently selected stack(s)\nTest", kMainKeys},
        {d::Match, F::Document, "&Match\tF5", {"F5", "Shift+F5"},
         "Match the entries in the currently selected stack(s)\nMatch", kMainKeys},
        {d::Edit, F::Document, "&Edit\tF2", {"F2"},
         "Edit the entries in the currently selected stack(s).\nEdit selection", kMainKeys},
        {d::Shuffle, F::Document, "&Shuffle", {}, "Shuffle entries\nShuffle"},
        {d::NewLesson, F::Document, "New L&esson", {"Insert"}, "Adds a new lesson to the current file\nNew lesson",
         kMainKeys},
        {d::RemoveLesson, F::Document, "&Remove lesson", {}, "Remove the selected lesson\nRemove lesson"},
        {d::MoveLessonUp, F::Document, "Move lesson &up", {}, "Move the selected lession up.\nMove lesson up"},
        {d::MoveLessonDown, F::Document, "Move lesson &down", {}, "Move the selected lession down.\nMove lesson down"},
        {d::Cut, F::Document, "&Cut\tCtrl+X", {"Ctrl+X", "Shift+Delete"},
         "Move the selected stack to the clipboard.\nCut", kMainKeys},
        {d::Copy, F::Document, "Cop&y\tCtrl+C", {"Ctrl+C", "Ctrl+Insert"},
         "Copy the selected stack to the clipboard.\nCopy", kMainKeys},
        {d::Paste, F::Document, "&Paste\tCtrl+V", {"Ctrl+V", "Shift+Insert"}, "Add entries from clipboard.\nPaste",
         kMainKeys},
        {d::Import, F::Document, "&Import from file...", {}, "Import entries from file\nImport from file"},
        {d::Export, F::Document, "E&xport to file...", {}, "Export entries to file\nExport to file"},
        {d::PrintAsList, F::Document, "as &list", {}, ""},
        {d::PrintAsFlashcards, F::Document, "as &flashcards", {}, ""},
        {d::AutoImport, F::Document, "&AutoImport lesson(s)...", {}, "Import a lesson from a file."},
        {d::FileOptions, F::Document, "&File Options...", {}, "Options of the current file\nFile Options"},
        {ids::FindEntries, F::DocumentWindow, "&Find entries...\tCtrl+F", {"Ctrl+F"},
         "Find entries in the current file\nFind entries", kMainKeys},

        // ---- Word lists
        {ids::ImportWizard, F::Wordlists, "List Import &Wizard...", {}, "Open List Import Wizard\nImport Wizard"},

        // ---- Dictionary tools
        {ids::Dictionary, F::Dictionary, "&Dictionary", {"F6"}, "Open Dictionary dialog\nDictionary", kMainKeys},
        {ids::SelectKanji, F::Dictionary, "Select &Kanji", {"F7"}, "Open Kanji selection dialog\nSelectKanji",
         kMainKeys},
        {ids::Textpad, F::Dictionary, "&Textpad", {"F9"}, "Open Textpad\nTextpad", kMainKeys},
        {ids::DictSetup, F::Dictionary, "&Setup...", {}, "Location of the dictionary files"},
        {ids::PasteToKanjiSelection, F::Dictionary, "Paste -> &Select Kanji", {}, ""},
        {ids::PasteToKanjiInfo, F::Dictionary, "Paste -> &Info", {}, ""},
        {ids::PasteToDictionary, F::Dictionary, "Paste -> &Dictionary", {}, ""},

        // ---- Window
        {ids::BarFiles, F::Window, "&Files", {}, "Show or hide the toolbar\nToggle ToolBar", 0, kCheckItem},
        {ids::BarSelectedFile, F::Window, "&Selected File", {}, "Show or hide the toolbar\nToggle ToolBar", 0,
         kCheckItem},
        {ids::BarSelectedStack, F::Window, "S&elected Stack", {}, "Show or hide the toolbar\nToggle ToolBar", 0,
         kCheckItem},
        {ids::BarDict, F::Window, "&Dictionaries", {}, "Show or hide the toolbar\nToggle ToolBar", 0, kCheckItem},
        {ids::BarWordlists, F::Window, "Wordlists", {}, "Show or hide the toolbar\nToggle ToolBar", 0, kCheckItem},
        {ids::StatusBar, F::Window, "&Status Bar", {}, "Show or hide the status bar\nToggle StatusBar", 0,
         kCheckItem},
        {ids::WindowCascade, F::Window, "&Cascade", {}, "Arrange windows so they overlap\nCascade Windows"},
        {ids::WindowTile, F::Window, "&Tile", {}, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ids::WindowArrange, F::Window, "&Arrange Icons", {}, "Arrange icons at the bottom of the window\nArrange Icons"},

        // ---- The utility key table of the dictionary-tool windows; the
        // training windows take F3, F4 and F6 to F9 of it.
        {u::kEdit, F::Utility, "", {"F2"}, "", kUtilKeys},
        {u::kLearn, F::Utility, "", {"F3"}, "", kUtilKeys | kTrainingKeys},
        {u::kTest, F::Utility, "", {"F4"}, "", kUtilKeys | kTrainingKeys},
        {u::kMatch, F::Utility, "", {"F5"}, "", kUtilKeys},
        {u::kDictionary, F::Utility, "", {"F6"}, "", kUtilKeys | kTrainingKeys},
        {u::kKanjiInfo, F::Utility, "", {"F8"}, "", kUtilKeys | kTrainingKeys},
        {u::kSelectKanji, F::Utility, "", {"F7"}, "", kUtilKeys | kTrainingKeys},
        {u::kAddToTextpad, F::Utility, "", {"F9"}, "", kUtilKeys | kTrainingKeys},
        {u::kInsert, F::Utility, "", {"Insert"}, "", kUtilKeys},
        {u::kDelete, F::Utility, "", {"Delete"}, "", kUtilKeys},
        {u::kCopy, F::Utility, "", {"Ctrl+C", "Ctrl+Insert"}, "", kUtilKeys},
        {u::kCut, F::Utility, "", {"Shift+Delete", "Ctrl+X"}, "", kUtilKeys},
        {u::kPaste, F::Utility, "", {"Ctrl+V", "Shift+Insert"}, "", kUtilKeys},
        {u::kFind, F::Utility, "", {"Ctrl+F"}, "", kUtilKeys},
        {u::kLearnShift, F::Utility, "", {"Shift+F3"}, "", kUtilKeys},
        {u::kTestShift, F::Utility, "", {"Shift+F4"}, "", kUtilKeys},
        {u::kMatchShift, F::Utility, "", {"Shift+F5"}, "", kUtilKeys},

        // ---- The dictionary window and the Textpad (their tooltips are the
        // whole prompt; the dictionary window's popup menus are scopes of
        // their own, below)
        {w::kQuery, F::DictionaryWindow, "", {}, "Query (F6)"},
        {w::kAnalyzeSelection, F::DictionaryWindow, "", {}, "Analyze"},
        {w::kKanjiInfo, F::DictionaryWindow, "", {}, "Kanji Info (F8)"},
        {w::kSelectKanji, F::DictionaryWindow, "", {}, "Select Kanji (F7)"},
        {w::kAddToTextpad, F::DictionaryWindow, "", {}, "Add to Textpad (F9)"},
        {w::kShowCommon, F::DictionaryWindow, "", {}, "Entries marked as common (EDICT 2001 and later)"},
        {w::kShowUncommon, F::DictionaryWindow, "", {}, "Entries not marked as common"},
        {w::kAddToStack, F::DictionaryWindow, "", {}, "Add to selected stack (INS)"},
        {w::kCopyMenu, F::DictionaryWindow, "", {}, "Copy"},
        {w::kPrintMenu, F::DictionaryWindow, "", {}, "Print"},
        {w::kAutoPaste, F::DictionaryWindow, "", {}, "Auto paste clipboard"},
        {w::kShowOnlyKanji, F::DictionaryWindow, "", {}, "Show only kanji"},
        {w::kShowAll, F::DictionaryWindow, "", {}, "Show all attributes"},
        {w::kHiragana, F::DictionaryWindow, "", {}, "Hiragana entry mode"},
        {w::kRomaji, F::DictionaryWindow, "", {}, "Rooma-ji entry mode"},
        {w::kSetup, F::DictionaryWindow, "", {}, "Dictionary setup..."},
        {w::kTopmost, F::DictionaryWindow, "", {}, "Always on top"},
        {w::kPadQuery, F::DictionaryWindow, "", {}, "Query (F6)"},
        {w::kPadAnalyze, F::DictionaryWindow, "", {}, "Analyze"},
        {w::kPadSelectKanji, F::DictionaryWindow, "", {}, "Select Kanji (F7)"},
        {w::kPadKanjiInfo, F::DictionaryWindow, "", {}, "Kanji info (F8)"},
        {w::kPadConvertToKanji, F::DictionaryWindow, "", {}, "Convert to kanji (F5)"},
        {w::kPadCut, F::DictionaryWindow, "", {}, "Cut"},
        {w::kPadCopy, F::DictionaryWindow, "", {}, "Copy"},
        {w::kPadPaste, F::DictionaryWindow, "", {}, "Paste"},
        {w::kPadKanaMode, F::DictionaryWindow, "", {}, "Kana entry mode"},
        {w::kPadRomajiMode, F::DictionaryWindow, "", {}, "Roomaji entry mode"},

        // ---- Training windows (their tooltips are the whole prompt)
        {t::kLearnOptions, F::Training, "", {}, "LearnDialog Options"},
        {t::kTestOptions, F::Training, "", {}, "TestDialog Options"},
        {t::kMatchOptions, F::Training, "", {}, "MatchDialog Options"},
        {t::kLearnQuickInfo, F::Training, "", {}, "LearnDialog Quick Info"},
        {t::kMatchQuickInfo, F::Training, "", {}, "MatchDialog Quick Info"},
        {t::kTestQuickInfo, F::Training, "", {}, "TestDialog Quick Info"},
        {t::kConsider1, F::Training, "", {}, "Consider attribute 1"},
        {t::kConsider2, F::Training, "", {}, "Consider attribute 2"},
        {t::kConsider3, F::Training, "", {}, "Consider attribute 3"},
        {t::kStartDirectly, F::Training, "", {}, "Initialize local stack directly"},
        {t::kStartGradually, F::Training, "", {}, "Initialize local stack gradually"},
        {t::kTestEdit, F::Training, "", {}, "Edit current entry"},
        {t::kLearnEdit, F::Training, "", {}, "Edit current entry"},
        {t::kSkills, F::Training, "", {}, "Skill selection"},
        {t::kDetailed, F::Training, "", {}, "Detailed Local Stack"},
        {t::kUndo, F::Training, "", {}, "Undo last move"},
        {t::kDeclareKnown, F::Training, "", {}, ""},
        {t::kPutBack, F::Training, "", {}, ""},
        {t::kResolve, F::Training, "", {}, ""},
        {t::kDeclareUnknown, F::Training, "", {}, ""},
    };
    return rows;
}

// A row of a window's scope: its number, menu text, prompt ("\n" and the
// tooltip for a toolbar button), keys and flags.
Command Row(int id, const char* menuText, const char* prompt, std::vector<std::string> keys = {},
            unsigned flags = 0, int lastId = 0) {
    // Family, key tables and several-items text are not set here and keep Command's defaults.
    // Scope rows are reached only through the Scope overloads, and those never look at key tables.
    Command c;
    c.id = id;
    c.menuText = menuText;
    c.prompt = prompt;
    c.keys = std::move(keys);
    c.flags = flags;
    c.lastId = lastId;
    return c;
}

// Under HeldAny matching, a key written without modifiers also fires with modifiers held.
// Ctrl+Delete therefore gives kRemove, since Shift+Delete needs a Shift that is not held. Shift+F6
// gives kDictionary.
std::vector<Command> EditEntriesRows() {
    namespace e = editcmd;
    // Copy before Paste: Ctrl+Shift+Insert copies.
    return {
        Row(e::kSave, "", "\nSave file"),
        Row(e::kInsert, "Insert new \tINS", "\nInsert new entry", {"Insert"}),
        Row(e::kRemove, "Remove\tDEL", "\nRemove selected", {"Delete"}),
        Row(e::kEditCell, "Edit \tF2", "\nEdit", {"F2"}),
        Row(e::kFindDuplicates, "", "\nFind duplicates"),
        Row(e::kSearchBar, "", "\nSearch text", {}, kCheckItem),
        Row(e::kSearchFont0, "", "", {}, kCheckItem, e::kSearchFontLast),  // the attribute names
        Row(e::kDefinedOrder, "", "\nDefined entries order..."),
        Row(e::kMoveUp, "", "\nMove entries up"),
        Row(e::kMoveDown, "", "\nMove entries down"),
        Row(e::kDictionary, "Search in Dictionary\tF6", "\nOpen dictionary", {"F6"}),
        Row(e::kAnalyze, "Analyze", "\nAnalyze"),
        Row(e::kKanjiInfo, "Show kanji info\tF8", "\nShow information for the selected kanji", {"F8"}),
        Row(e::kSelectKanji, "Select kanji\tF7", "\nSearch kanji", {"F7"}),
        Row(e::kTextpad, "Add to Textpad\tF9", "\nAdd to textpad", {"F9"}),
        Row(e::kCut, "Cut\tCtrl+X", "\nCut selected", {"Ctrl+X", "Shift+Delete"}),
        Row(e::kCopy, "Copy\tCtrl+C", "\nCopy selected to clipboard", {"Ctrl+C", "Ctrl+Insert"}),
        Row(e::kPaste, "Paste\tCtrl+V", "\nPaste form clipboard", {"Ctrl+V", "Shift+Insert"}),
        Row(e::kKanaMode, "", "\nKana entry mode", {}, kCheckItem),
        Row(e::kRomajiMode, "", "\nRooma-ji entry mode", {}, kCheckItem),
        Row(e::kInsertFromDictionary, "Insert from Dictionary\tF6", "Open dictionary in order to find new entries", {},
            kKeyElsewhere),
        Row(e::kPrintList, "as list", "Print selected entries as list"),
        Row(e::kPrintCards, "as flashcards", "Print selected entries as flashcards"),
        Row(e::kOldestDate, "Set to oldest date", "Set last positive test date to oldest displayed date"),
        Row(e::kTodaysDate, "Set to today's date", "Set last positive test date to today"),
        Row(e::kResetCounters, "Reset test counters", "Reset counters for positive and negative tests"),
        Row(e::kDefineOrderItem, "Define entries order", ""),
        Row(e::kShowOrderItem, "Show defined order", ""),
    };
}

// The kanji windows take their keys from the utility key table.
std::vector<Command> KanjiInfoRows() {
    namespace k = kanjicmd;
    // No row here lists keys, so this scope has no bindings and CommandOfKey always answers 0 for
    // it; the "\tF6" parts are only the hints shown in the menu.
    return {
        Row(k::kQuery, "Search in dictionary\tF6", "\nQuery (F6)", {}, kKeyElsewhere),
        Row(k::kSelectSameRadical, "", "\nSelect Kanji with same radical"),  // the menu names the radical
        Row(k::kSearchKanji, "Search kanji\tF7", "\nSelect Kanji (F7)", {}, kKeyElsewhere),
        Row(k::kAddToTextpad, "Add to Textpad", "\nAdd to Textpad (F9)"),
        Row(k::kInfoReplaceTextpad, "Replace Textpad selection\tF9", "", {}, kKeyElsewhere),
        Row(k::kAddToStack, "Add to selected stack\tINS", "\nAdd to selected stack (INS)", {}, kKeyElsewhere),
        Row(k::kCopy, "Copy\tCtrl+C", "\nCopy (Ctrl+C)", {}, kKeyElsewhere),
        Row(k::kAlwaysOnTop, "", "\nAlways on top", {}, kCheckItem),
    };
}

// Like the kanji info rows, these list no keys; Exact matching and an empty binding list make
// every key lookup in this scope return 0.
std::vector<Command> KanjiSelectRows() {
    namespace k = kanjicmd;
    return {
        Row(k::kQuery, "Search in dictionary\tF6", "\nQuery (F6)", {}, kKeyElsewhere),
        Row(k::kKanjiInfo, "Show kanji info\tF8", "\nKanji Info (F8)", {}, kKeyElsewhere),
        Row(k::kAddToTextpad, "Add to Textpad", "\nAdd to Textpad (F9)"),
        Row(k::kSelectReplaceTextpad, "Replace Textpad selection\tF9", "", {}, kKeyElsewhere),
        Row(k::kAddToStack, "Add to selected stack\tINS", "\nAdd to selected stack (INS)", {}, kKeyElsewhere),
        Row(k::kCopy, "Copy to clipboard\tCtrl+C", "\nCopy (Ctrl+C)", {}, kKeyElsewhere),
        Row(k::kHiragana, "", "\nHiragana entry mode", {}, kCheckItem),
        Row(k::kRomaji, "", "\nRooma-ji entry mode", {}, kCheckItem),
        Row(k::kAlwaysOnTop, "", "\nAlways on top", {}, kCheckItem),
    };
}

// F2 switches the input mode and Ctrl+A selects all in the text input
// itself; the table keys are the edit's accelerators.
std::vector<Command> TextEditRows() {
    namespace t = texteditcmd;
    // Copy before Paste and Cut: Ctrl+Shift+Insert copies.
    return {
        Row(t::kRomajiMode, "Rooma-ji input mode\tF2", "", {}, kKeyElsewhere),
        Row(t::kKanaMode, "Kana input mode\tF2", "", {}, kKeyElsewhere),
        Row(t::kConvertToKanji, "Convert to Kanji\tF5", "", {"F5"}),
        Row(t::kQuery, "Search in dictionary\tF6", "", {"F6"}),
        Row(t::kAnalyze, "Analyze", ""),
        Row(t::kSelectKanji, "Select kanji\tF7", "", {"F7"}),
        Row(t::kKanjiInfo, "Show kanji info\tF8", "", {"F8"}),
        Row(t::kAddToTextpad, "Add to Textpad\tF9", "", {"F9"}),
        Row(t::kCopy, "Copy\tCtrl+C", "", {"Ctrl+C", "Ctrl+Insert"}),
        Row(t::kPaste, "Paste\tCtrl+V", "", {"Ctrl+V", "Shift+Insert"}),
        Row(t::kCut, "Cut\tCtrl+X", "", {"Ctrl+X", "Shift+Delete"}),
        Row(t::kClear, "Clear", ""),
        Row(t::kSelectAll, "Select all\tCtrl+A", "", {}, kKeyElsewhere),
    };
}

// The lesson view's menus show the program's keys (F2 to F5 on the
// selection) as hints.
std::vector<Command> LessonMenuRows() {
    namespace l = lessonmenucmd;
    // Every row has an empty key list; the F2 to F5 hints are menu text only.
    return {
        Row(l::kRename, "Rename", ""),
        Row(l::kMoveUp, "Move up", ""),
        Row(l::kMoveDown, "Move down", ""),
        Row(l::kRemove, "Remove", ""),
        Row(l::kLearn, "Learn selection\tF3", "", {}, kKeyElsewhere),
        Row(l::kTest, "Test selection\tF4", "", {}, kKeyElsewhere),
        Row(l::kMatch, "Match selection\tF5", "", {}, kKeyElsewhere),
        Row(l::kEdit, "Edit selection\tF2", "", {}, kKeyElsewhere),
        Row(l::kResetLesson, "Reset lesson", ""),
        Row(l::kStatistics, "Show statistics", ""),
    };
}

std::vector<Command> FileMenuRows() {
    namespace l = lessonmenucmd;
    // The colour-mode rows and Untested Entries on Top carry kCheckItem; the four training
    // commands and the reset and options rows do not.
    return {
        Row(l::kLearn, "Learn entire file", ""),
        Row(l::kTest, "Test entire file", ""),
        Row(l::kMatch, "Match entire file", ""),
        Row(l::kEdit, "Edit entire file", ""),
        Row(l::kRepeatAdvisor, "RepeatAdvisor", "", {}, kCheckItem),
        Row(l::kRefreshDate, "RefreshDate", "", {}, kCheckItem),
        Row(l::kSuccessRatio, "SuccessRatio", "", {}, kCheckItem),
        Row(l::kFailureCount, "FailureCount", "", {}, kCheckItem),
        Row(l::kSuccessCount, "SuccessCount", "", {}, kCheckItem),
        Row(l::kDefinedOrder, "DefinedOrder", "", {}, kCheckItem),
        Row(l::kConfigureColorMode, "Configure current ColorMode", ""),
        Row(l::kUntestedOnTop, "Untested Entries on Top", "", {}, kCheckItem),
        Row(l::kResetFile, "Reset entire file", ""),
        Row(l::kFileOptions, "File options", ""),
    };
}

std::vector<Command> ColorModeMenuRows() {
    namespace l = lessonmenucmd;
    // These share their numbers with the file menu's colour-mode rows but have their own menu
    // texts; Sorted stacks appears only here.
    return {
        Row(l::kRepeatAdvisor, "ColorMode RepeatAdvisor", "", {}, kCheckItem),
        Row(l::kRefreshDate, "ColorMode RefreshDate", "", {}, kCheckItem),
        Row(l::kSuccessRatio, "ColorMode SuccessRatio", "", {}, kCheckItem),
        Row(l::kFailureCount, "ColorMode FailureCount", "", {}, kCheckItem),
        Row(l::kSuccessCount, "ColorMode SuccessCount", "", {}, kCheckItem),
        Row(l::kDefinedOrder, "ColorMode DefinedOrder", "", {}, kCheckItem),
        Row(l::kConfigureColorMode, "Configure ColorMode", ""),
        Row(l::kUntestedOnTop, "Untested Entries on Top", "", {}, kCheckItem),
        Row(l::kSortedStacks, "Sorted stacks", "", {}, kCheckItem),
    };
}

std::vector<Command> ViewMenuRows() {
    namespace l = lessonmenucmd;
    // Both numbers equal doccmd::id::NewLesson and FileOptions (32773 and 32772), so the view's
    // menu items and the document commands carry the same ids.
    return {
        Row(l::kInsertLesson, "Insert new lesson", ""),
        Row(l::kViewFileOptions, "File Options", ""),
    };
}

std::vector<Command> TrainingMenuRows() {
    namespace t = trainingcmd;
    // Four menu texts for the training commands that have no tooltip in the main table.
    return {
        Row(t::kDeclareKnown, "Declare as known", ""),
        Row(t::kDeclareUnknown, "Declare as unknown", ""),
        Row(t::kPutBack, "Put back", ""),
        Row(t::kResolve, "Resolve", ""),
    };
}

// MenuText takes severalText when more than one item is selected. MenuText(DictionaryMenu,
// kAddToTextpad, 3) gives "Add all selected entries to Textpad\tF9", while a count of 0 or 1 gives
// the single-entry text.
std::vector<Command> DictionaryMenuRows() {
    namespace w = dictwincmd;
    Command addToTextpad = Row(w::kAddToTextpad, "Add whole entry to Textpad\tF9", "", {}, kKeyElsewhere);
    addToTextpad.severalText = "Add all selected entries to Textpad\tF9";
    return {
        Row(w::kQuery, "Query\tF6", "", {}, kKeyElsewhere),
        Row(w::kAnalyzeSelection, "Analyze", ""),
        Row(w::kSelectKanji, "Search kanji\tF7", "", {}, kKeyElsewhere),
        Row(w::kKanjiInfo, "Show kanji info\tF8", "", {}, kKeyElsewhere),
        addToTextpad,
        Row(w::kAddCellToTextpad, "Add selected cell to Textpad", ""),
        Row(w::kAddToStack, "Add to selected stack\tINS", "", {}, kKeyElsewhere),
        Row(w::kCopyMenu, "Copy selected cell as text\tCtrl+C", "", {}, kKeyElsewhere),
        Row(w::kPrintSelectedList, "as list", ""),
        Row(w::kPrintSelectedCards, "as flashcards", ""),
        Row(w::kPrintAllList, "as list", ""),
        Row(w::kPrintAllCards, "as flashcards", ""),
    };
}

std::vector<Command> DictionaryCopyMenuRows() {
    namespace w = dictwincmd;
    // With count 2 or more this item reads "Copy selection as &entries"; the cell copy row has no
    // plural text and always keeps its own.
    Command entries = Row(w::kCopyEntries, "Copy selection as &entry", "");
    entries.severalText = "Copy selection as &entries";
    return {
        Row(w::kCopyMenu, "Copy selected &cell as text\tCtrl+C", "", {}, kKeyElsewhere),
        entries,
    };
}

std::vector<Command> DictionaryPrintMenuRows() {
    namespace w = dictwincmd;
    return {
        Row(w::kPrintSelectedList, "Print selection as list", ""),
        Row(w::kPrintSelectedCards, "Print selection as flashcards", ""),
        Row(w::kPrintAllList, "Print all as list", ""),
        Row(w::kPrintAllCards, "Print all as flashcards", ""),
    };
}

std::vector<Command> SelectionMenuRows() {
    namespace s = selmenu::id;
    // The ids come from selmenu::id and are converted with int() to fit Row's parameter.
    return {
        Row(int(s::Learn), "Learn selection\tF3", "", {}, kKeyElsewhere),
        Row(int(s::Test), "Test selection\tF4", "", {}, kKeyElsewhere),
        Row(int(s::Match), "Match selection\tF5", "", {}, kKeyElsewhere),
        Row(int(s::Edit), "Edit selection\tF2", "", {}, kKeyElsewhere),
        Row(int(s::Shuffle), "Shuffle selection", ""),
        Row(int(s::ResetLessons), "Reset lessons", ""),
        Row(int(s::Statistics), "Show statistics", ""),
        Row(int(s::Cut), "Cut", ""),
        Row(int(s::Copy), "Copy", ""),
        Row(int(s::Paste), "Paste", ""),
        Row(int(s::Export), "Export entries to file...", ""),
        Row(int(s::PrintList), "as list", ""),
        Row(int(s::PrintCards), "as flashcards", ""),
        Row(int(s::OldestDate), "Set to oldest date", ""),
        Row(int(s::TodaysDate), "Set to today's date", ""),
        Row(int(s::ResetCounters), "Reset test counters", ""),
    };
}

std::vector<Command> StackMenuRows() {
    namespace k = stackmenucmd;
    // The Cut, Copy and Paste numbers here are 4001..4003, not the document's 32785..32787, so a
    // handler for this menu has to compare against stackmenucmd.
    return {
        Row(k::kLearn, "Learn this stack\tF3", "", {}, kKeyElsewhere),
        Row(k::kTest, "Test this stack\tF4", "", {}, kKeyElsewhere),
        Row(k::kMatch, "Match this stack\tF5", "", {}, kKeyElsewhere),
        Row(k::kEdit, "Edit this stack\tF2", "", {}, kKeyElsewhere),
        Row(k::kInsertFromDictionary, "Insert from Dictionary\tF6", "", {}, kKeyElsewhere),
        Row(k::kShuffle, "Shuffle", ""),
        Row(k::kCut, "Cut\tCtrl+X", "", {}, kKeyElsewhere),
        Row(k::kCopy, "Copy\tCtrl+C", "", {}, kKeyElsewhere),
        Row(k::kPaste, "Paste\tCtrl+V", "", {}, kKeyElsewhere),
        Row(k::kImport, "Import entries from file...", ""),
        Row(k::kExport, "Export entries to file...", ""),
        Row(k::kPrintList, "as list", ""),
        Row(k::kPrintCards, "as flashcards", ""),
        Row(k::kOldestDate, "Set to oldest date", ""),
        Row(k::kTodaysDate, "Set to today's date", ""),
        Row(k::kResetCounters, "Reset test counters", ""),
        Row(k::kStatistics, "Show statistics", ""),
    };
}

// Pairs a scope with its display name, the function that builds its rows (called once, by
// Commands(Scope)), and how CommandOfKey treats modifiers held beyond those a binding names.
struct ScopeInfo {
    Scope scope;
    const char* name;
    std::vector<Command> (*rows)();
    KeyMatch match;
};
// The Edit dialog's keys work with any modifiers held but for those written
// with one (Ctrl+Delete removes, Shift+F6 opens the dictionary); the edit's
// plain keys want none, so that Shift+F5 and the like reach the window's
// own key table.
const ScopeInfo kScopes[] = {
    {Scope::EditEntries, "EditEntries", EditEntriesRows, KeyMatch::HeldAny},
    {Scope::KanjiInfo, "KanjiInfo", KanjiInfoRows, KeyMatch::Exact},
    {Scope::KanjiSelect, "KanjiSelect", KanjiSelectRows, KeyMatch::Exact},
    {Scope::TextEdit, "TextEdit", TextEditRows, KeyMatch::Held},
    {Scope::LessonMenu, "LessonMenu", LessonMenuRows, KeyMatch::Exact},
    {Scope::FileMenu, "FileMenu", FileMenuRows, KeyMatch::Exact},
    {Scope::ColorModeMenu, "ColorModeMenu", ColorModeMenuRows, KeyMatch::Exact},
    {Scope::ViewMenu, "ViewMenu", ViewMenuRows, KeyMatch::Exact},
    {Scope::SelectionMenu, "SelectionMenu", SelectionMenuRows, KeyMatch::Exact},
    {Scope::StackMenu, "StackMenu", StackMenuRows, KeyMatch::Exact},
    {Scope::TrainingMenu, "TrainingMenu", TrainingMenuRows, KeyMatch::Exact},
    {Scope::DictionaryMenu, "DictionaryMenu", DictionaryMenuRows, KeyMatch::Exact},
    {Scope::DictionaryCopyMenu, "DictionaryCopyMenu", DictionaryCopyMenuRows, KeyMatch::Exact},
    {Scope::DictionaryPrintMenu, "DictionaryPrintMenu", DictionaryPrintMenuRows, KeyMatch::Exact},
};

// A scope missing from kScopes falls back to the first entry, so its name, rows, bindings and
// match rule are those of EditEntries. The returned reference points into kScopes, and callers
// turn it into a cache index by pointer difference.
const ScopeInfo& InfoOf(Scope scope) {
    for (const ScopeInfo& i : kScopes)
        if (i.scope == scope) return i;
    return kScopes[0];
}

// A row matches its own id, or, when lastId is above id, any id in (id, lastId]. Find(57618)
// returns the FileMru1 row, whose range runs from 57616 to 57619. Rows with lastId 0 match only
// their own id. The first matching row wins.
const Command* FindIn(const std::vector<Command>& rows, int id) {
    for (const Command& c : rows)
        if (c.id == id || (c.lastId > c.id && id > c.id && id <= c.lastId)) return &c;
    return nullptr;
}

// Counts how many of Ctrl, Shift and Alt are set, from 0 to 3; Ctrl+Shift gives 2. CommandOfKey
// uses it to prefer the most specific binding.
int Bits(unsigned m) { return int((m & kCtrl) != 0) + int((m & kShift) != 0) + int((m & kAlt) != 0); }

// With no "\n", find gives npos and the whole prompt is the status text. "Create a new
// document\nNew" gives "Create a new document", and "\nSave file" gives an empty string.
std::string FirstLine(const std::string& p) { return p.substr(0, p.find('\n')); }
// Returns everything after the first "\n", or an empty string when there is none. "\nSave file"
// gives "Save file", while "Query (F6)" gives an empty string.
std::string AfterFirstLine(const std::string& p) {
    const size_t nl = p.find('\n');
    return nl == std::string::npos ? std::string() : p.substr(nl + 1);
}
}  // namespace

// Built on the first call and kept for the life of the program; the returned reference and
// pointers into it stay valid.
const std::vector<Command>& Commands() {
    static const std::vector<Command> table = MakeTable();
    return table;
}

const Command* Find(int id) { return FindIn(Commands(), id); }

// An unknown id gives an empty prompt, so StatusText and ToolTip give empty strings for it too.
std::string Prompt(int id) {
    const Command* c = Find(id);
    return c ? std::string(c->prompt) : std::string();
}
std::string StatusText(int id) { return FirstLine(Prompt(id)); }
std::string ToolTip(int id) { return AfterFirstLine(Prompt(id)); }
std::string StatusTextOf(const Command& c) { return FirstLine(c.prompt); }
std::string ToolTipOf(const Command& c) { return AfterFirstLine(c.prompt); }

// out is reset first, so a failed parse leaves an empty stroke. Modifier prefixes are
// case-sensitive and may come in any order; repeating one only sets the same bit again.
bool ParseKey(const std::string& text, KeyStroke& out) {
    out = KeyStroke();
    std::string rest = text;
    for (;;) {
        if (rest.rfind("Ctrl+", 0) == 0) {
            out.modifiers |= kCtrl;
            rest.erase(0, 5);
        } else if (rest.rfind("Shift+", 0) == 0) {
            out.modifiers |= kShift;
            rest.erase(0, 6);
        } else if (rest.rfind("Alt+", 0) == 0) {
            out.modifiers |= kAlt;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    // Only one uppercase letter or digit counts, so "Ctrl+a" is refused. A lone "F" is taken as
    // the letter key.
    const bool letterOrDigit =
        rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'));
    // "F" followed by one or two digits is a candidate function key. A non-digit after the F
    // refuses the whole string at once, without trying the other forms.
    bool function = rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F';
    if (function) {
        int n = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9') return false;
            n = n * 10 + (rest[i] - '0');
        }
        // Accepts F1 to F12 and refuses a leading zero. "F3" gives n = 3 and is accepted, "F13"
        // gives 13 and is refused, and "F0" and "F01" fail the rest[1] != '0' test.
        function = n >= 1 && n <= 12 && rest[1] != '0';
    }
    // Besides letters, digits and function keys, only the names Insert and Delete are known; any
    // other name fails.
    if (!letterOrDigit && !function && rest != "Insert" && rest != "Delete") return false;
    out.key = rest;
    return true;
}

// Takes rows whose key-table bits share at least one bit with table. Key strings that fail to
// parse are skipped without notice. Bindings follow table order and then key order within a row.
// For kTrainingKeys this yields F3, F4, F6, F8, F7 and F9 from the utility rows.
std::vector<KeyBinding> KeysOf(KeyTable table) {
    std::vector<KeyBinding> out;
    for (const Command& c : Commands()) {
        if (!(c.keyTables & table)) continue;
        for (const std::string& k : c.keys) {
            KeyBinding b;
            if (ParseKey(k, b.stroke)) {
                b.command = c.id;
                out.push_back(std::move(b));
            }
        }
    }
    return out;
}

const std::vector<Scope>& Scopes() {
    // The list follows kScopes order, the same order as the scope-indexed caches.
    static const std::vector<Scope> all = [] {
        std::vector<Scope> v;
        for (const ScopeInfo& i : kScopes) v.push_back(i.scope);
        return v;
    }();
    return all;
}

const char* ScopeName(Scope scope) { return InfoOf(scope).name; }

const std::vector<Command>& Commands(Scope scope) {
    // All scope tables are built together on the first call, one per kScopes entry in the same
    // order, so the InfoOf pointer difference indexes them directly.
    static const std::vector<std::vector<Command>> tables = [] {
        std::vector<std::vector<Command>> v;
        for (const ScopeInfo& i : kScopes) v.push_back(i.rows());
        return v;
    }();
    return tables[size_t(&InfoOf(scope) - kScopes)];
}

const Command* Find(Scope scope, int id) { return FindIn(Commands(scope), id); }

std::string MenuText(Scope scope, int id, size_t count) {
    const Command* c = Find(scope, id);
    if (!c) return std::string();
    // severalText is used only for count > 1 and only when it is not empty. An id missing from the
    // scope gives an empty string.
    return std::string(count > 1 && *c->severalText ? c->severalText : c->menuText);
}

std::string ToolTip(Scope scope, int id) {
    const Command* c = Find(scope, id);
    return c ? ToolTipOf(*c) : std::string();
}

KeyMatch KeyMatchOf(Scope scope) { return InfoOf(scope).match; }

// Unlike KeysOf(KeyTable) there is no table filter: every parseable key of every row in the scope
// becomes a binding, in row order.
std::vector<KeyBinding> KeysOf(Scope scope) {
    std::vector<KeyBinding> out;
    for (const Command& c : Commands(scope)) {
        for (const std::string& k : c.keys) {
            KeyBinding b;
            if (ParseKey(k, b.stroke)) {
                b.command = c.id;
                out.push_back(std::move(b));
            }
        }
    }
    return out;
}

// Returns the bound command id, or 0 when the scope binds nothing to the stroke.
int CommandOfKey(Scope scope, const KeyStroke& pressed) {
    // Parsed once: the edits look up every key that reaches them.
    static const std::vector<std::vector<KeyBinding>> bound = [] {
        std::vector<std::vector<KeyBinding>> v;
        for (const ScopeInfo& i : kScopes) v.push_back(KeysOf(i.scope));
        return v;
    }();
    const std::vector<KeyBinding>& keys = bound[size_t(&InfoOf(scope) - kScopes)];
    // An exact match of key and modifiers wins outright, before any subset matching.
    for (const KeyBinding& b : keys)
        if (b.stroke == pressed) return b.command;
    const KeyMatch match = KeyMatchOf(scope);
    // Exact scopes end here, so a key with extra modifiers held finds nothing in them.
    if (match == KeyMatch::Exact) return 0;
    int best = 0, bestBits = -1;
    for (const KeyBinding& b : keys) {
        // Only bindings for the same key whose modifiers are all held are candidates; extra held
        // modifiers are allowed.
        if (b.stroke.key != pressed.key || (b.stroke.modifiers & ~pressed.modifiers) != 0) continue;
        // A binding with no modifiers counts with modifiers held only under HeldAny. In TextEdit,
        // which uses Held, Shift+F5 finds no F5 binding, returns 0 and reaches the window's own
        // table.
        if (b.stroke.modifiers == 0 && pressed.modifiers != 0 && match != KeyMatch::HeldAny) continue;
        // The strict > keeps the earlier binding on a tie. In TextEdit, Ctrl+Shift+Insert matches
        // Ctrl+Insert (Copy) and Shift+Insert (Paste), each with one bit, and Copy wins because it
        // is listed first. In EditEntries the plain Insert binding scores 0 bits and is beaten by
        // Copy in the same way.
        if (Bits(b.stroke.modifiers) > bestBits) {
            best = b.command;
            bestBits = Bits(b.stroke.modifiers);
        }
    }
    return best;
}

}  // namespace cmd
