// The one command table: ids, keys and texts every window builds from.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "commands/CommandTable.h"
#include "commands/DocumentCommands.h"

namespace {

std::string KeyName(const cmd::KeyStroke& k) {
    std::string s;
    if (k.modifiers & cmd::kCtrl) s += "Ctrl+";
    if (k.modifiers & cmd::kShift) s += "Shift+";
    if (k.modifiers & cmd::kAlt) s += "Alt+";
    return s + k.key;
}

TEST(CommandTable, EveryIdHasOneRow) {
    std::map<int, int> rowsOf;
    for (const cmd::Command& c : cmd::Commands()) {
        const int last = c.lastId > c.id ? c.lastId : c.id;
        for (int id = c.id; id <= last; ++id) ++rowsOf[id];
    }
    for (const auto& [id, n] : rowsOf) EXPECT_EQ(n, 1) << "command " << id;
    // Range rows answer for every id inside them.
    EXPECT_EQ(cmd::Find(ids::FileMru1 + 2), cmd::Find(ids::FileMru1));
    EXPECT_EQ(cmd::Find(ids::LanguageLast)->family, cmd::Family::Application);
    EXPECT_EQ(cmd::Find(ids::LanguageLast + 1), nullptr);
    EXPECT_EQ(cmd::Find(0), nullptr);
}

// Each key table binds a key once; every key of the table parses, and a menu
// text's key hint is one of its command's keys.
TEST(CommandTable, KeysAreUniquePerTableAndMatchTheirHints) {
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
            EXPECT_TRUE(cmd::ParseKey(k, stroke)) << k;
            EXPECT_EQ(KeyName(stroke), k);
        }
        if (!c.keys.empty()) EXPECT_NE(c.keyTables, 0u) << "keys in no key table";
        const std::string text = c.menuText;
        const size_t tab = text.find('\t');
        if (tab == std::string::npos) continue;
        const std::string hint = text.substr(tab + 1);
        bool bound = false;
        for (const std::string& k : c.keys) bound |= k == hint;
        EXPECT_TRUE(bound) << text;
    }
}

// The key tables as the windows see them.
TEST(CommandTable, KeyTablesOfTheWindows) {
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
    EXPECT_EQ(cmd::KeysOf(cmd::kMainKeys).size(), 22u);
    EXPECT_EQ(cmd::KeysOf(cmd::kUtilKeys).size(), 20u);
    EXPECT_EQ(cmd::KeysOf(cmd::kTrainingKeys).size(), 6u);
}

TEST(CommandTable, ParseKeyRefusesWhatNoTableUses) {
    cmd::KeyStroke k;
    for (const char* bad : {"", "Ctrl+", "F0", "F13", "F1x", "a", "Home", "Ctrl+Shift", "Meta+A", "F01"})
        EXPECT_FALSE(cmd::ParseKey(bad, k)) << bad;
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
        if (!*c.menuText) continue;
        EXPECT_EQ(*c.prompt == 0, withoutPrompt.count(c.id) == 1) << c.id << " " << c.menuText;
    }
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
    std::set<int> expected;
    for (const cmd::Command& c : cmd::Commands())
        if (c.family == cmd::Family::Document) expected.insert(c.id);
    expected.insert(ids::FileSave);
    std::set<int> got;
    for (const auto& c : doccmd::Commands()) got.insert(c.id);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.size(), 19u);
    EXPECT_EQ(doccmd::FindCommand(ids::FindEntries), nullptr);
}

}  // namespace
