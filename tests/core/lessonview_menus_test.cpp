// The lesson title's menu, the whole-file menu, the ColorMode menu of the
// legend, the view's menu and the in-place rename, answered through the
// scripted popup presenter.
#include <gtest/gtest.h>

#include "commands/DocumentCommands.h"
#include "commands/LessonMenus.h"
#include "commands/StackCommands.h"
#include "model/SelectionRules.h"
#include "lang/CodePage.h"
#include "tests/core/cmds_fixture.h"
#include "tests/core/dbcs_samples.h"
#include "tests/support/RecordingViews.h"

using namespace cmdstest;

namespace {
// The fixture sets up three lessons: a with 3 entries in stack (0, 1), b with 2 in stack (1, 3),
// and c with none. The presenter records every popup it shows and answers from pickTexts, one text
// per popup, in order.
class LessonMenus : public CmdsTest {
protected:
    Doc doc;
    LessonMenus() {
        a = doc.AddLesson("Verbs & <Tricky>");
        b = doc.AddLesson("Nouns");
        c = doc.AddLesson("Empty");
        doc.Fill(doc.Stack(0, 1), 3, "v");
        doc.Fill(doc.Stack(1, 3), 2, "n");
        doc.data.Refresh(false, true);
    }
    const PopupMenuLayout& Shown() { return presenter->shown.back().menu; }
    // Grayed first looks the text up with Find, then searches the second level with the padding
    // stripped. A missing item fails the test and counts as not grayed.
    bool Grayed(const std::string& text) {
        const PopupMenuNode* n = Shown().Find(text);
        if (!n)
            for (const auto& top : Shown().items)
                for (const auto& child : top.children)
                    if (StripMenuPadding(child.text) == text) n = &child;
        EXPECT_TRUE(n) << text;
        return n && n->IsGrayed();
    }
    CLesson *a, *b, *c;
};
}  // namespace

TEST_F(LessonMenus, LessonMenuTitleAndEnabling) {
    doc.Stack(1, 2)->GetButton().Select();  // another lesson's stack
    // The title is the lesson's name in brackets once the padding is stripped. a is the first
    // lesson, so Move up is grayed; it has entries, so Reset is enabled.
    lessonmenu::RightClickLessonTitle(*a, 10, 20);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(StripMenuPadding(Shown().items[0].text), "[Verbs & <Tricky>]");
    EXPECT_EQ(Shown().imageToolbar, 115);
    EXPECT_TRUE(Grayed("Move up"));
    EXPECT_FALSE(Grayed("Move down"));
    EXPECT_FALSE(Grayed("Reset lesson"));
    EXPECT_TRUE(a->AreAllStacksSelected());
    EXPECT_FALSE(doc.Stack(1, 2)->IsSelected());  // a plain right click replaces the selection

    // c is the last lesson and has no entries, so Move down, Reset and statistics are all grayed.
    lessonmenu::RightClickLessonTitle(*c, 10, 20);
    EXPECT_TRUE(Grayed("Move down"));
    EXPECT_TRUE(Grayed("Reset lesson"));
    EXPECT_TRUE(Grayed("Show statistics"));
}

TEST_F(LessonMenus, CtrlRightClickNamesTheEarlierLessonButActsOnTheClickedOne) {
    a->GetRowWindow().SelectByClick();
    // Ctrl is held only for this one right click and released right after, so later calls see no
    // modifier.
    ui->ctrl = true;
    presenter->pickTexts = {"Move up"};
    lessonmenu::RightClickLessonTitle(*b, 10, 20);
    ui->ctrl = false;
    EXPECT_EQ(StripMenuPadding(Shown().items[0].text), "[Verbs & <Tricky>]");
    EXPECT_EQ(doc.data.GetLessons()[0], b);  // Nouns moved up
    EXPECT_TRUE(doc.host.modified);
}

TEST_F(LessonMenus, LessonMenuRunsTrainingAndRename) {
    auto row = std::make_unique<RecordingLessonRowView>();
    a->SetRowView(row.get());
    // The two picks are consumed one per popup: the first right click renames through the attached
    // row view, and the second opens a Learn training window.
    presenter->pickTexts = {"Rename", "Learn selection\tF3"};
    lessonmenu::RightClickLessonTitle(*a, 0, 0);
    EXPECT_EQ(row->renames, 1);
    lessonmenu::RightClickLessonTitle(*a, 0, 0);
    ASSERT_EQ(host->opened.size(), 1u);
    EXPECT_EQ(host->opened[0].which, TrainingWindow::Learn);
    // The row view is detached before the unique_ptr that owns it is destroyed at the end of the
    // test, so the lesson keeps no pointer to a freed view.
    a->SetRowView(nullptr);
}

TEST_F(LessonMenus, FileMenuSelectsTheWholeFileEvenWhenDismissed) {
    // No pick is scripted, so the popup closes without a choice, yet every lesson's stacks still
    // end up selected.
    lessonmenu::ShowFileMenu(doc.data, 0, 0);
    for (CLesson* l : doc.data.GetLessons()) EXPECT_TRUE(l->AreAllStacksSelected());
    EXPECT_FALSE(Grayed("Learn entire file"));
    EXPECT_EQ(Shown().imageToolbar, 115);
    // Exactly one colour mode is checked: the current one.
    const PopupMenuNode* group = Shown().Find("ColorMode");
    ASSERT_TRUE(group);
    int checked = 0;
    for (const auto& n : group->children) checked += n.IsChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(group->children[1].IsChecked());  // RefreshDate, 101

    // Picking SuccessRatio makes mode 102 current and marks the document modified. The next two
    // popups then open the options on the general page and the ColorMode page.
    presenter->pickTexts = {"SuccessRatio"};
    lessonmenu::ShowFileMenu(doc.data, 0, 0);
    EXPECT_EQ(doc.data.GetCurrentColorModeId(), 102);
    EXPECT_TRUE(doc.host.modified);

    presenter->pickTexts = {"File options", "Configure current ColorMode"};
    lessonmenu::ShowFileMenu(doc.data, 0, 0);
    lessonmenu::ShowFileMenu(doc.data, 0, 0);
    ASSERT_EQ(host->options.size(), 2u);
    EXPECT_EQ(host->options[0].page, optionspage::kGeneral);
    EXPECT_EQ(host->options[1].page, optionspage::kColorMode);
}

TEST_F(LessonMenus, FileMenuWithoutEntriesGraysTraining) {
    // A file whose only lesson has no entries grays the three training commands but leaves editing
    // enabled.
    Doc empty;
    empty.AddLesson("Lesson 1");
    lessonmenu::ShowFileMenu(empty.data, 0, 0);
    EXPECT_TRUE(Grayed("Learn entire file"));
    EXPECT_TRUE(Grayed("Test entire file"));
    EXPECT_TRUE(Grayed("Match entire file"));
    EXPECT_FALSE(Grayed("Edit entire file"));
}

TEST_F(LessonMenus, ColorModeMenu) {
    // Picking the mode that is already current leaves the document unmodified; the popup has 11
    // items, with the current mode and Sorted stacks checked.
    presenter->pickTexts = {"ColorMode RefreshDate"};
    lessonmenu::ShowColorModeMenu(doc.data, 0, 0);
    EXPECT_FALSE(doc.host.modified);  // already current: nothing changes
    EXPECT_TRUE(Shown().Find("ColorMode RefreshDate")->IsChecked());
    EXPECT_TRUE(Shown().Find("Sorted stacks")->IsChecked());
    EXPECT_EQ(Shown().items.size(), 11u);

    // The three picks feed the next three popups. FailureCount makes mode 103 current, Configure
    // opens the ColorMode options page, and Sorted stacks, checked before, switches the set to
    // random order.
    presenter->pickTexts = {"ColorMode FailureCount", "Configure ColorMode", "Sorted stacks"};
    lessonmenu::ShowColorModeMenu(doc.data, 0, 0);
    EXPECT_EQ(doc.data.GetCurrentColorModeId(), 103);
    EXPECT_TRUE(doc.host.modified);
    lessonmenu::ShowColorModeMenu(doc.data, 0, 0);
    ASSERT_EQ(host->options.size(), 1u);
    EXPECT_EQ(host->options[0].page, optionspage::kColorMode);
    lessonmenu::ShowColorModeMenu(doc.data, 0, 0);
    EXPECT_TRUE(doc.data.GetColorModeSet().IsRandomOrder());
}

TEST_F(LessonMenus, ViewMenu) {
    // The view popup has two items, each padded with five blanks, under image toolbar 144.
    // Inserting appends a fourth lesson named Lesson 1.
    presenter->pickTexts = {"Insert new lesson"};
    lessonmenu::ShowViewMenu(doc.data, 0, 0);
    ASSERT_EQ(Shown().items.size(), 2u);
    EXPECT_EQ(Shown().items[0].text, "Insert new lesson     ");
    EXPECT_EQ(Shown().items[1].text, "File Options     ");
    EXPECT_EQ(Shown().imageToolbar, 144);
    ASSERT_EQ(doc.data.GetLessons().size(), 4u);
    EXPECT_EQ(doc.data.GetLessons()[3]->GetName(), "Lesson 1");
}

TEST_F(LessonMenus, RenameEnds) {
    struct Case {
        std::optional<std::string> result;
        std::string name;
        bool modified;
    };
    const Case cases[] = {
        {std::nullopt, "Nouns", false},    // Escape
        {"Nouns", "Nouns", false},         // the same text
        {"Nomen & <x>", "Nomen & <x>", true},
        {"", "", true},                    // an empty name is a name
    };
    // Each case first restores b's name and clears modified. A nullopt result or an unchanged text
    // leaves the document unmodified; any other text, empty included, is stored and marks it
    // modified.
    for (const Case& k : cases) {
        b->SetName("Nouns", false);
        doc.host.modified = false;
        EXPECT_EQ(lessonmenu::RenameStartText(*b), "Nouns");
        lessonmenu::EndRename(*b, k.result);
        EXPECT_EQ(b->GetName(), k.name);
        EXPECT_EQ(doc.host.modified, k.modified);
    }
}

// Typed names are stored in the ANSI code page: one it cannot hold is
// refused with a box, and the lesson keeps its name.
TEST_F(LessonMenus, TypedRenameThatTheCodePageCannotHoldIsRefused) {
    struct Case {
        const char* typed;
        const char* name;  // stored, code page 1252
        bool refused;
    } cases[] = {
        {"\xE5\x8B\x95\xE8\xA9\x9E verbs", "Nouns", true},   // 動詞 verbs
        {"Verbs & <Tricky> \xC3\xA9", "Verbs & <Tricky> \xE9", false},
    };
    // Typed text arrives as UTF-8. In the accepted case the two-byte sequence \xC3\xA9 is stored
    // as the single byte \xE9. The refused case keeps Nouns and shows one box, whose text
    // RenameRefusedText builds from the typed text and its first three bytes.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        b->SetName("Nouns", false);
        doc.host.modified = false;
        ui->boxes.clear();
        EXPECT_EQ(lessonmenu::EndRenameTyped(*b, std::string(k.typed)), !k.refused);
        EXPECT_EQ(b->GetName(), k.name);
        EXPECT_EQ(doc.host.modified, !k.refused);
        ASSERT_EQ(ui->boxes.size(), k.refused ? 1u : 0u);
        if (k.refused) {
            EXPECT_EQ(ui->boxes[0].text, lessonmenu::RenameRefusedText(k.typed, "\xE5\x8B\x95"));
        }
    }
    // Without a typed result, EndRenameTyped reports false.
    EXPECT_FALSE(lessonmenu::EndRenameTyped(*b, std::nullopt));
}

// Lesson names are stored in the ANSI code page; every caption and menu
// title that shows one gets it as UTF-8, so that no box comes up without its
// name and no title shows a garbled one.
TEST_F(LessonMenus, LessonNamesReachCaptionsAndTitlesAsTheirCharacters) {
    struct Case {
        int ansiCodePage;
        std::string stored, shown;
    } cases[] = {
        {1252, "\xDC" "bung \x80", "\u00DC" "bung \u20AC"},
        {1252, "\x93" "Fr\xFC" "he\x94 \x92" "s", "\u201C" "Fr\u00FC" "he\u201D \u2019" "s"},
        {932, "\x93\xFA\x96\x7B\x8C\xEA 1", "\u65E5\u672C\u8A9E 1"},
        {1252, "Plain", "Plain"},
    };
    // Each case sets the ANSI code page in the profile and stores raw bytes as a's name. It then
    // expects the UTF-8 text in the menu title and in four captions: the reset confirmation, the
    // lesson statistics, the stack statistics with its level, and the deletion prompt.
    for (const Case& tc : cases) {
        profile->WriteInt("Options", "AnsiCodePage", tc.ansiCodePage);
        a->SetName(tc.stored, false);
        presenter->shown.clear();
        lessonmenu::RightClickLessonTitle(*a, 10, 20);
        ASSERT_EQ(presenter->shown.size(), 1u);
        EXPECT_EQ(StripMenuPadding(Shown().items[0].text), "[" + tc.shown + "]");

        ui->boxes.clear();
        // Answering No stops the reset, so ResetLesson returns false.
        ui->answers = {ui::IdNo};
        EXPECT_FALSE(a->ResetLesson());
        a->ShowStatistics();
        stackcmd::ShowStatistics(*doc.Stack(0, 1));
        ui->answers = {ui::IdNo};
        // Only a is selected before the removal, and the second No cancels it, so no lesson is
        // removed.
        CSelectable::DeselectAll();
        a->GetRowWindow().SelectByClick();
        EXPECT_EQ(doccmd::RemoveSelectedLessons(doc.data), 0);
        ASSERT_EQ(ui->boxes.size(), 4u);
        EXPECT_EQ(ui->boxes[0].caption, "About to reset the lesson '" + tc.shown + "'");
        EXPECT_EQ(ui->boxes[1].caption, tc.shown);
        EXPECT_EQ(ui->boxes[2].caption, tc.shown + ", Level 1");
        EXPECT_EQ(ui->boxes[3].caption, "Deleting lesson '" + tc.shown + "'...");
        // An empty lesson says so under its name.
        c->SetName(tc.stored, false);
        ui->boxes.clear();
        c->ShowStatistics();
        ASSERT_EQ(ui->boxes.size(), 1u);
        EXPECT_EQ(ui->boxes[0].caption, tc.shown);
        // Restoring c's name lets the next case start from Empty again.
        c->SetName("Empty", false);
    }
}

// A lesson's popup quotes its name in the title: a long name is cut after
// 200 characters, then "…", and each line break shows as one blank, so the
// menu fits the screen; a name of 200 characters or less stays whole. Shown
// twice, as the second right click builds the title anew.
TEST_F(LessonMenus, TheTitleCutsALongOrMultiLineNameAsBoxesDo) {
    // cut holds the UTF-8 bytes of the ellipsis that the title appends after a cut.
    const std::string cut = "\xE2\x80\xA6";
    // Counting is by characters after each line break has become a blank. 199 x's plus one blank
    // make exactly 200, so the tail is cut. In the last case each \xE9 byte becomes two UTF-8
    // bytes, and "caf\xE9 " counts as 5 characters, which leaves room for 195 more.
    struct Case {
        std::string name, title;
    } cases[] = {
        {std::string(200, 'w'), std::string(200, 'w')},
        {std::string(201, 'w'), std::string(200, 'w') + cut},
        {std::string(10000, 'w'), std::string(200, 'w') + cut},
        {"one\r\ntwo\nthree\rfour", "one two three four"},
        {std::string(199, 'x') + "\r\n" + "tail", std::string(199, 'x') + " " + cut},
        {std::string(199, 'x') + "\r\n", std::string(199, 'x') + " "},
        {"caf\xE9 " + std::string(300, '\xE9'), "caf\xC3\xA9 " + [] {
             std::string s;
             for (int i = 0; i < 195; ++i) s += "\xC3\xA9";
             return s;
         }() + cut},
    };
    // A hundred CRLF-ended lines make a long multi-line name. Its title must contain no CR or LF
    // and must start with the first lines joined by blanks.
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line\r\n";
    for (const Case& c : cases) {
        a->SetName(c.name);
        for (int twice = 0; twice < 2; ++twice) {
            lessonmenu::RightClickLessonTitle(*a, 10, 20);
            EXPECT_EQ(StripMenuPadding(Shown().items[0].text), "[" + c.title + "]") << c.name.size();
        }
    }
    a->SetName(lines);
    lessonmenu::RightClickLessonTitle(*a, 10, 20);
    const std::string title = StripMenuPadding(Shown().items[0].text);
    EXPECT_EQ(title.find('\n'), std::string::npos);
    EXPECT_EQ(title.find('\r'), std::string::npos);
    EXPECT_EQ(title.substr(0, 11), "[line line ");
}

// A name in a double-byte ANSI code page is cut after whole characters of
// that code page, whatever their second bytes.
TEST_F(LessonMenus, TheTitleCutsADoubleByteNameAfterWholeCharacters) {
    // For each double-byte code page a 300-character name is built from sample characters. The
    // title must hold exactly its first 200 characters, converted to UTF-8, followed by the
    // ellipsis.
    for (int codePage : {932, 936, 949, 950}) {
        profile->WriteInt("Options", "AnsiCodePage", codePage);
        const std::vector<std::string> chars = DbcsCharacters(codePage);
        ASSERT_FALSE(chars.empty()) << codePage;
        std::string name, first;
        for (size_t i = 0; i < 300; ++i) {
            name += chars[i % chars.size()];
            if (i < 200) first += chars[i % chars.size()];
        }
        a->SetName(name);
        lessonmenu::RightClickLessonTitle(*a, 10, 20);
        EXPECT_EQ(StripMenuPadding(Shown().items[0].text), "[" + CodePageToUtf8(first, codePage) + "\xE2\x80\xA6]")
            << codePage;
    }
}
