// The one command table: ids, keys and texts every window builds from.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "commands/CommandTable.h"
#include "commands/DocumentCommands.h"
#include "commands/SelectionMenu.h"

namespace {

std::string KeyName(const cmd::KeyStroke& k) {
    std::string s;
    if (k.modifiers & cmd::kCtrl) s += "Ctrl+";
    if (k.modifiers & cmd::kShift) s += "Shift+";
    if (k.modifiers & cmd::kAlt) s += "Alt+";
    return s + k.key;
}

TEST(CommandTable, EveryIdHasOneRow) {
    // Counts the rows that cover each id: a row covers id to lastId when lastId is larger,
    // otherwise id alone.
    std::map<int, int> rowsOf;
    for (const cmd::Command& c : cmd::Commands()) {
        const int last = c.lastId > c.id ? c.lastId : c.id;
        for (int id = c.id; id <= last; ++id) ++rowsOf[id];
    }
    for (const auto& [id, n] : rowsOf) EXPECT_EQ(n, 1) << "command " << id;
    // Range rows answer for every id inside them.
    EXPECT_EQ(cmd::Find(ids::FileMru1 + 2), cmd::Find(ids::FileMru1));
    EXPECT_EQ(cmd::Find(ids::LanguageLast)->family, cmd::Family::Application);
    // One past the language range has no row, and 0 is never a command.
    EXPECT_EQ(cmd::Find(ids::LanguageLast + 1), nullptr);
    EXPECT_EQ(cmd::Find(0), nullptr);
}

// Each key table binds a key once; every key of the table parses, and a menu
// text's key hint is one of its command's keys.
TEST(CommandTable, KeysAreUniquePerTableAndMatchTheirHints) {
    // Within each of the three key tables a key name binds only one command; emplace reports the
    // earlier binding on a duplicate.
    for (cmd::KeyTable table : {cmd::kMainKeys, cmd::kUtilKeys, cmd::kTrainingKeys}) {
        std::map<std::string, int> seen;
        for (const cmd::KeyBinding& b : cmd::KeysOf(table)) {
            auto [it, fresh] = seen.emplace(KeyName(b.stroke), b.command);
            EXPECT_TRUE(fresh) << KeyName(b.stroke) << " bound to " << it->second << " and " << b.command;
        }
    }
    for (const cmd::Command& c : cmd::Commands()) {
        SCOPED_TRACE(c.id);
        for (const std::string& k : c.keys) {
            cmd::KeyStroke stroke;
            // Each key of a command must parse and render back to the same text.
            EXPECT_TRUE(cmd::ParseKey(k, stroke)) << k;
            EXPECT_EQ(KeyName(stroke), k);
        }
        // A command with keys must name at least one key table.
        if (!c.keys.empty()) { EXPECT_NE(c.keyTables, 0u) << "keys in no key table"; }
        const std::string text = c.menuText;
        // The text after a tab is the key hint, and it must equal one of the command's keys
        // exactly.
        const size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        const std::string hint = text.substr(tab + 1);
        bool bound = false;
        for (const std::string& k : c.keys) bound |= k == hint;
        EXPECT_TRUE(bound) << text;
    }
}

// The Dictionaries menu's items and New Lesson show their texts without a
// key hint; their keys stay bound in the main window's table. Items whose
// text names a key keep it.
TEST(CommandTable, MenuTextsWithoutKeyHintsKeepTheirKeys) {
    const struct {
        int id;
        const char* text;
        const char* key;
    } rows[] = {{ids::Dictionary, "&Dictionary", "F6"},
                {ids::SelectKanji, "Select &Kanji", "F7"},
                {ids::Textpad, "&Textpad", "F9"},
                {ids::NewLesson, "New L&esson", "Insert"},
                {ids::Learn, "&Learn\tF3", "F3"}};
    // Rows without a tab still need their key bound in the main table; Learn shows its hint and is
    // bound too.
    for (const auto& row : rows) {
        const cmd::Command* c = cmd::Find(row.id);
        ASSERT_NE(c, nullptr) << row.text;
        EXPECT_STREQ(c->menuText, row.text);
        bool bound = false;
        for (const cmd::KeyBinding& b : cmd::KeysOf(cmd::kMainKeys))
            bound |= b.command == row.id && KeyName(b.stroke) == row.key;
        EXPECT_TRUE(bound) << row.text << " " << row.key;
    }
}

// The key tables as the windows see them.
TEST(CommandTable, KeyTablesOfTheWindows) {
    // Gives the command bound to the key in the table, or 0 when none is, so rows with 0 check
    // that the key stays unbound.
    auto commandOf = [](cmd::KeyTable table, const std::string& key) {
        for (const cmd::KeyBinding& b : cmd::KeysOf(table))
            if (KeyName(b.stroke) == key) return b.command;
        return 0;
    };
    struct Row { cmd::KeyTable table; const char* key; int command; } rows[] = {
        {cmd::kMainKeys, "F1", ids::HelpIndex},
        {cmd::kMainKeys, "F6", ids::Dictionary},
        {cmd::kMainKeys, "F7", ids::SelectKanji},
        {cmd::kMainKeys, "F9", ids::Textpad},
        {cmd::kMainKeys, "Shift+F5", ids::Match},
        {cmd::kMainKeys, "Insert", ids::NewLesson},
        {cmd::kMainKeys, "Ctrl+F", ids::FindEntries},
        {cmd::kMainKeys, "F8", 0},
        {cmd::kUtilKeys, "F6", 110},
        {cmd::kUtilKeys, "F8", 111},
        {cmd::kUtilKeys, "Shift+Delete", 118},
        {cmd::kUtilKeys, "Ctrl+Insert", 117},
        {cmd::kUtilKeys, "Ctrl+F", 122},
        {cmd::kTrainingKeys, "F3", 107},
        {cmd::kTrainingKeys, "F9", 113},
        {cmd::kTrainingKeys, "Shift+F3", 0},
        {cmd::kTrainingKeys, "Ctrl+C", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(commandOf(r.table, r.key), r.command) << r.key;
    // Fixed sizes, so any added or removed binding shows up here.
    EXPECT_EQ(cmd::KeysOf(cmd::kMainKeys).size(), 22u);
    EXPECT_EQ(cmd::KeysOf(cmd::kUtilKeys).size(), 20u);
    EXPECT_EQ(cmd::KeysOf(cmd::kTrainingKeys).size(), 6u);
}

TEST(CommandTable, ParseKeyRefusesWhatNoTableUses) {
    cmd::KeyStroke k;
    // Refused: empty and modifier-only texts, function numbers outside F1 to F12 or with a leading
    // zero, a lowercase letter, Home and Meta.
    for (const char* bad : {"", "Ctrl+", "F0", "F13", "F1x", "a", "Home", "Ctrl+Shift", "Meta+A", "F01"})
        EXPECT_FALSE(cmd::ParseKey(bad, k)) << bad;
    // Modifiers combine into one mask next to the key name.
    ASSERT_TRUE(cmd::ParseKey("Ctrl+Shift+F12", k));
    EXPECT_EQ(k, (cmd::KeyStroke{cmd::kCtrl | cmd::kShift, "F12"}));
}

// Every menu item shows a prompt in the status bar, but for the few that
// never had one.
TEST(CommandTable, MenuItemsHavePrompts) {
    const std::set<int> withoutPrompt = {ids::FileMru1,         ids::FontOfLanguage,   ids::PrintAsList,
                                         ids::PrintAsFlashcards, ids::PasteToDictionary, ids::PasteToKanjiInfo,
                                         ids::PasteToKanjiSelection};
    for (const cmd::Command& c : cmd::Commands()) {
        // Rows with empty menu text are not menu items and are skipped.
        if (!*c.menuText) continue;
        // The prompt is empty exactly for the listed ids: a new item without a prompt fails, and
        // so does a listed item that gains one.
        EXPECT_EQ(*c.prompt == 0, withoutPrompt.count(c.id) == 1) << c.id << " " << c.menuText;
    }
    // The same command gives both a status text and a tooltip; HelpTopics has no tooltip, and an
    // unknown id gives an empty prompt.
    EXPECT_EQ(cmd::StatusText(ids::FileSave), "Save the active document");
    EXPECT_EQ(cmd::ToolTip(ids::FileSave), "Save");
    EXPECT_EQ(cmd::StatusText(ids::HelpTopics), "General help topics");
    EXPECT_EQ(cmd::ToolTip(ids::HelpTopics), "");
    EXPECT_EQ(cmd::Prompt(trainingcmd::kUndo), "Undo last move");
    EXPECT_EQ(cmd::Prompt(12345), "");
}

// The document commands are the document family and Save, whose state they
// decide while the shell saves.
TEST(CommandTable, DocumentCommandsAreTheirFamily) {
    // The expected set is every Document-family id plus FileSave.
    std::set<int> expected;
    for (const cmd::Command& c : cmd::Commands())
        if (c.family == cmd::Family::Document) expected.insert(c.id);
    expected.insert(ids::FileSave);
    std::set<int> got;
    for (const auto& c : doccmd::Commands()) got.insert(c.id);
    EXPECT_EQ(got, expected);
    // Nineteen commands, so a change in the family shows up here.
    EXPECT_EQ(got.size(), 19u);
    // FindEntries has no document command row.
    EXPECT_EQ(doccmd::FindCommand(ids::FindEntries), nullptr);
}

// ---- The windows' own scopes

cmd::KeyStroke Key(const char* text) {
    // A failed parse records a test failure but still returns the default stroke, so the caller's
    // check goes on.
    cmd::KeyStroke k;
    EXPECT_TRUE(cmd::ParseKey(text, k)) << text;
    return k;
}

// One row per number in each scope; no number reaches another scope's row
// or the program's table by accident.
TEST(CommandScopes, EveryIdHasOneRowInItsScope) {
    // The count of window scopes is fixed at 14.
    ASSERT_EQ(cmd::Scopes().size(), 14u);
    for (cmd::Scope scope : cmd::Scopes()) {
        SCOPED_TRACE(cmd::ScopeName(scope));
        std::map<int, int> rowsOf;
        for (const cmd::Command& c : cmd::Commands(scope)) {
            const int last = c.lastId > c.id ? c.lastId : c.id;
            for (int id = c.id; id <= last; ++id) {
                ++rowsOf[id];
                // For each id of a row, including every id of a range, the scope's Find returns
                // that very row.
                EXPECT_EQ(cmd::Find(scope, id), &c);
            }
            // Window rows name no program key table; their bindings come from KeysOf(scope).
            EXPECT_EQ(c.keyTables, 0u) << c.id;
            // Every row needs a menu text or a prompt, unless it is a range.
            EXPECT_TRUE(*c.menuText || *c.prompt || c.lastId) << c.id << " has nothing to show";
        }
        for (const auto& [id, n] : rowsOf) EXPECT_EQ(n, 1) << "command " << id;
        EXPECT_EQ(cmd::Find(scope, 0), nullptr);
    }
    // Any id of the search-font range finds the row that starts at kSearchFont0; one past its end
    // finds nothing.
    EXPECT_EQ(cmd::Find(cmd::Scope::EditEntries, editcmd::kSearchFontLast)->id, editcmd::kSearchFont0);
    EXPECT_EQ(cmd::Find(cmd::Scope::EditEntries, editcmd::kSearchFontLast + 1), nullptr);
}

// A scope binds a key once; its keys parse; a menu text's key hint ("INS"
// and "DEL" as the menus write Insert and Delete) is one of its row's keys,
// or, for a row marked so, a key bound elsewhere and none of the row's own.
TEST(CommandScopes, KeysAreUniqueAndMatchTheirHints) {
    // The menus write INS and DEL; these become ParseKey's names before any comparison.
    auto hintKey = [](std::string hint) {
        if (hint == "INS") hint = "Insert";
        if (hint == "DEL") hint = "Delete";
        return hint;
    };
    for (cmd::Scope scope : cmd::Scopes()) {
        SCOPED_TRACE(cmd::ScopeName(scope));
        std::map<std::string, int> seen;
        for (const cmd::KeyBinding& b : cmd::KeysOf(scope)) {
            auto [it, fresh] = seen.emplace(KeyName(b.stroke), b.command);
            EXPECT_TRUE(fresh) << KeyName(b.stroke) << " bound to " << it->second << " and " << b.command;
        }
        size_t keys = 0;
        for (const cmd::Command& c : cmd::Commands(scope)) {
            SCOPED_TRACE(c.id);
            keys += c.keys.size();
            const std::string text = c.menuText;
            const size_t tab = text.find('\t');
            // A kKeyElsewhere row owns no keys but must show a hint, and that hint must still
            // parse.
            if (c.flags & cmd::kKeyElsewhere) {
                EXPECT_TRUE(c.keys.empty());
                ASSERT_NE(tab, std::string::npos) << "a hint-only row without a hint";
            }
            if (tab == std::string::npos) continue;
            const std::string hint = hintKey(text.substr(tab + 1));
            cmd::KeyStroke stroke;
            EXPECT_TRUE(cmd::ParseKey(hint, stroke)) << text;
            if (c.flags & cmd::kKeyElsewhere) continue;
            bool bound = false;
            for (const std::string& k : c.keys) bound |= k == hint;
            EXPECT_TRUE(bound) << text;
        }
        // The bindings must number as many as the keys listed on the rows; a key text that does
        // not parse gives no binding, so the counts differ.
        EXPECT_EQ(cmd::KeysOf(scope).size(), keys) << "a key that does not parse";
    }
}

// What the user sees: a few menu texts and tooltips of the windows.
TEST(CommandScopes, TextsOfTheWindows) {
    using S = cmd::Scope;
    // One id can show different texts in different scopes (kCopy in KanjiInfo and KanjiSelect); an
    // empty string means no text.
    struct Row { S scope; int id; const char* menu; const char* tip; } rows[] = {
        {S::EditEntries, editcmd::kInsert, "Insert new \tINS", "Insert new entry"},
        {S::EditEntries, editcmd::kPaste, "Paste\tCtrl+V", "Paste form clipboard"},
        {S::EditEntries, editcmd::kSave, "", "Save file"},
        {S::EditEntries, editcmd::kShowOrderItem, "Show defined order", ""},
        {S::KanjiInfo, kanjicmd::kCopy, "Copy\tCtrl+C", "Copy (Ctrl+C)"},
        {S::KanjiSelect, kanjicmd::kCopy, "Copy to clipboard\tCtrl+C", "Copy (Ctrl+C)"},
        {S::KanjiSelect, kanjicmd::kKanjiInfo, "Show kanji info\tF8", "Kanji Info (F8)"},
        {S::KanjiInfo, kanjicmd::kKanjiInfo, "", ""},
        {S::TextEdit, texteditcmd::kRomajiMode, "Rooma-ji input mode\tF2", ""},
        {S::TextEdit, texteditcmd::kSelectAll, "Select all\tCtrl+A", ""},
        {S::LessonMenu, lessonmenucmd::kLearn, "Learn selection\tF3", ""},
        {S::FileMenu, lessonmenucmd::kLearn, "Learn entire file", ""},
        {S::FileMenu, lessonmenucmd::kRefreshDate, "RefreshDate", ""},
        {S::ColorModeMenu, lessonmenucmd::kRefreshDate, "ColorMode RefreshDate", ""},
        {S::ViewMenu, lessonmenucmd::kViewFileOptions, "File Options", ""},
        {S::FileMenu, lessonmenucmd::kFileOptions, "File options", ""},
        {S::SelectionMenu, int(selmenu::id::Shuffle), "Shuffle selection", ""},
        {S::StackMenu, stackmenucmd::kShuffle, "Shuffle", ""},
        {S::StackMenu, stackmenucmd::kPaste, "Paste\tCtrl+V", ""},
        {S::TrainingMenu, trainingcmd::kDeclareUnknown, "Declare as unknown", ""},
        {S::TrainingMenu, trainingcmd::kResolve, "Resolve", ""},
        {S::DictionaryMenu, dictwincmd::kPrintAllList, "as list", ""},
        {S::DictionaryPrintMenu, dictwincmd::kPrintAllList, "Print all as list", ""},
        {S::DictionaryCopyMenu, dictwincmd::kCopyMenu, "Copy selected &cell as text\tCtrl+C", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(cmd::ScopeName(r.scope)) + " " + std::to_string(r.id));
        EXPECT_EQ(cmd::MenuText(r.scope, r.id), r.menu);
        EXPECT_EQ(cmd::ToolTip(r.scope, r.id), r.tip);
    }
    // Items acting on the selected entries say so when there are several.
    EXPECT_EQ(cmd::MenuText(S::DictionaryCopyMenu, dictwincmd::kCopyEntries, 1), "Copy selection as &entry");
    EXPECT_EQ(cmd::MenuText(S::DictionaryCopyMenu, dictwincmd::kCopyEntries, 2), "Copy selection as &entries");
    EXPECT_EQ(cmd::MenuText(S::DictionaryMenu, dictwincmd::kAddToTextpad, 0), "Add whole entry to Textpad\tF9");
    EXPECT_EQ(cmd::MenuText(S::DictionaryMenu, dictwincmd::kAddToTextpad, 3),
              "Add all selected entries to Textpad\tF9");
    EXPECT_EQ(cmd::MenuText(S::DictionaryMenu, dictwincmd::kQuery, 3), "Query\tF6");
    // The program's table does not answer for a window's numbers.
    EXPECT_EQ(cmd::Find(editcmd::kSave), nullptr);
}

// A pressed key and the command it runs, by the scope's way of matching.
TEST(CommandScopes, PressedKeysFindTheirCommands) {
    using S = cmd::Scope;
    // Each scope matches keys its own way: EditEntries takes Ctrl+Shift+Insert as copy and
    // Ctrl+Delete as remove but refuses Alt+C and Shift+C, while TextEdit refuses Shift+F5 and
    // Ctrl+Delete, and gives 0 for F2 and Ctrl+A although its menu shows those hints.
    struct Row { S scope; const char* key; int command; } rows[] = {
        {S::EditEntries, "Insert", editcmd::kInsert},
        {S::EditEntries, "Ctrl+Insert", editcmd::kCopy},
        {S::EditEntries, "Ctrl+Shift+Insert", editcmd::kCopy},
        {S::EditEntries, "Shift+Insert", editcmd::kPaste},
        {S::EditEntries, "Delete", editcmd::kRemove},
        {S::EditEntries, "Ctrl+Delete", editcmd::kRemove},
        {S::EditEntries, "Ctrl+Shift+Delete", editcmd::kCut},
        {S::EditEntries, "Shift+F6", editcmd::kDictionary},
        {S::EditEntries, "Ctrl+Shift+X", editcmd::kCut},
        {S::EditEntries, "Alt+C", 0},
        {S::EditEntries, "Shift+C", 0},
        {S::EditEntries, "F5", 0},
        {S::TextEdit, "F5", texteditcmd::kConvertToKanji},
        {S::TextEdit, "Shift+F5", 0},
        {S::TextEdit, "Ctrl+F9", 0},
        {S::TextEdit, "Ctrl+Shift+Insert", texteditcmd::kCopy},
        {S::TextEdit, "Ctrl+Shift+Delete", texteditcmd::kCut},
        {S::TextEdit, "Ctrl+Delete", 0},
        {S::TextEdit, "Ctrl+Shift+V", texteditcmd::kPaste},
        {S::TextEdit, "F2", 0},
        {S::TextEdit, "Ctrl+A", 0},
        {S::KanjiInfo, "Ctrl+C", 0},
    };
    // CommandOfKey gives 0 when no row of the scope matches the pressed key.
    for (const Row& r : rows)
        EXPECT_EQ(cmd::CommandOfKey(r.scope, Key(r.key)), r.command) << cmd::ScopeName(r.scope) << " " << r.key;
}

}  // namespace
