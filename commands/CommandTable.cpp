#include "commands/CommandTable.h"

namespace cmd {

namespace {
using F = Family;
namespace d = doccmd::id;
namespace t = trainingcmd;
namespace u = utilcmd;
namespace w = dictwincmd;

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
        // whole prompt; the popup menus' texts depend on the selection and
        // stay with the window)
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

std::string FirstLine(const std::string& p) { return p.substr(0, p.find('\n')); }
std::string AfterFirstLine(const std::string& p) {
    const size_t nl = p.find('\n');
    return nl == std::string::npos ? std::string() : p.substr(nl + 1);
}
}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> table = MakeTable();
    return table;
}

const Command* Find(int id) {
    for (const Command& c : Commands())
        if (c.id == id || (c.lastId > c.id && id > c.id && id <= c.lastId)) return &c;
    return nullptr;
}

std::string Prompt(int id) {
    const Command* c = Find(id);
    return c ? std::string(c->prompt) : std::string();
}
std::string StatusText(int id) { return FirstLine(Prompt(id)); }
std::string ToolTip(int id) { return AfterFirstLine(Prompt(id)); }
std::string StatusTextOf(const Command& c) { return FirstLine(c.prompt); }
std::string ToolTipOf(const Command& c) { return AfterFirstLine(c.prompt); }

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
    const bool letterOrDigit =
        rest.size() == 1 && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'));
    bool function = rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F';
    if (function) {
        int n = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9') return false;
            n = n * 10 + (rest[i] - '0');
        }
        function = n >= 1 && n <= 12 && rest[1] != '0';
    }
    if (!letterOrDigit && !function && rest != "Insert" && rest != "Delete") return false;
    out.key = rest;
    return true;
}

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

}  // namespace cmd
