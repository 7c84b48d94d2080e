/*
 * Builds the lesson view's context menus and handles the end of an in-place lesson rename. Each
 * Build function fills a CPopupMenuBuilder with items whose callbacks run on the builder's target,
 * a CLesson or a CDocumentData, and take their texts from the command table's scope for that menu.
 * Each Show function creates the builder on its target, builds the menu and tracks it at the click
 * point. Renames from typed UTF-8 are converted to the stored code page first, and a text that
 * cannot be converted is refused with a message.
 */
#include "commands/LessonMenus.h"
#include "platform/BoxDefaults.h"

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/NameText.h"
#include "model/CommandHost.h"
#include "commands/CommandTable.h"
#include "commands/DocumentCommands.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "commands/SelectionCommands.h"
#include "commands/SelectionMenu.h"
#include "commands/SelectionClicks.h"
#include "model/SelectionRules.h"
#include "platform/Services.h"

namespace lessonmenu {
namespace {
namespace lm = lessonmenucmd;
using cmd::Scope;

// The text of a menu's item, from the menu's scope of the command table.
std::string T(Scope menu, int id) { return cmd::MenuText(menu, id); }

// A callback that runs a command of the lesson's document.
template <class R>
std::function<void(CLesson&)> OnDocument(R (*op)(CDocumentData&)) {
    // The lambda captures the function pointer and discards op's result, so commands with any
    // return type fit. A lesson without document data does nothing.
    return [op](CLesson& l) {
        if (CDocumentData* d = l.GetDocData()) op(*d);
    };
}

// Adds one item per colour mode in the table's order. Each item uses its command id as its image
// id, and it is checked when its mode number equals current. The mode number goes to
// SelectColorMode unchanged.
void AddColorModeItems(CPopupMenuBuilder<CDocumentData>& b, Scope menu, int current, const std::string& group) {
    struct Mode {
        int id;
        int mode;
    };
    static const Mode modes[] = {{lm::kRepeatAdvisor, 104}, {lm::kRefreshDate, 101},   {lm::kSuccessRatio, 102},
                                 {lm::kFailureCount, 103},  {lm::kSuccessCount, 105}, {lm::kDefinedOrder, 106}};
    for (const Mode& m : modes) {
        // The copy is captured by value, so each callback keeps its own mode after the loop moves
        // on.
        const int mode = m.mode;
        b.AddItemInGroup(
            group, T(menu, m.id), [mode](CDocumentData& d) { selmenu::SelectColorMode(d, mode); }, true,
            unsigned(m.id), current == mode);
    }
}

// The check mark shows whenever the current colour mode's untested-first setting is nonzero.
bool UntestedOnTop(const CDocumentData& doc) { return doc.GetCurrentColorMode().GetUntestedFirst() != 0; }
}  // namespace

void BuildLessonMenu(CPopupMenuBuilder<CLesson>& b, const CLesson& clicked, const CLesson& titleLesson) {
    const Scope m = Scope::LessonMenu;
    // Reset and Statistics are enabled only when the clicked lesson has entries. For an empty
    // lesson, both are greyed.
    const bool has = clicked.GetEntryCount() > 0;
    // The title names titleLesson, which can differ from the clicked lesson that the items act on.
    b.SetTitle("[" + NameForMenuTitle(titleLesson.GetName()) + "]");
    b.SetImageToolbar(115);
    b.AddItem(T(m, lm::kRename), [](CLesson& l) { l.BeginRename(); }, true, lm::kRename);
    // Move Up is disabled on the first lesson and Move Down on the last, so neither can run past
    // the end.
    b.AddItem(T(m, lm::kMoveUp), [](CLesson& l) { l.MoveUp(); }, !clicked.IsFirstLesson(), lm::kMoveUp);
    b.AddItem(T(m, lm::kMoveDown), [](CLesson& l) { l.MoveDown(); }, !clicked.IsLastLesson(), lm::kMoveDown);
    b.AddItem(T(m, lm::kRemove), [](CLesson& l) { l.Remove(); }, true, lm::kRemove);
    b.AddSeparator();
    // These items act on the document's selection, not the lesson itself. OnDocument reaches the
    // document through the lesson.
    b.AddItem(T(m, lm::kLearn), OnDocument(&selcmd::LearnSelection), true, lm::kLearn);
    b.AddItem(T(m, lm::kTest), OnDocument(&selcmd::TestSelection), true, lm::kTest);
    b.AddItem(T(m, lm::kMatch), OnDocument(&selcmd::MatchSelection), true, lm::kMatch);
    b.AddItem(T(m, lm::kEdit), OnDocument(&selcmd::EditSelection), true, lm::kEdit);
    b.AddSeparator();
    b.AddItemInGroup("Admin", T(m, lm::kResetLesson), [](CLesson& l) { l.ResetLesson(); }, has, lm::kResetLesson);
    b.AddItemInGroup("Admin", T(m, lm::kStatistics), [](CLesson& l) { l.ShowStatistics(); }, has, lm::kStatistics);
}

void RightClickLessonTitle(CLesson& lesson, int x, int y) {
    // The selection rules pick the lesson the title shows. When they return null, no lesson menu
    // is built here.
    CLesson* title = selrules::RightClickLessonTitle(lesson, x, y);
    if (!title) return;
    // The builder targets the clicked lesson, so callbacks act on it even when the title names
    // another lesson.
    CPopupMenuBuilder<CLesson> b(&lesson);
    BuildLessonMenu(b, lesson, *title);
    b.Track(x, y);
}

void BuildFileMenu(CPopupMenuBuilder<CDocumentData>& b, const CDocumentData& doc) {
    const Scope m = Scope::FileMenu;
    // Learn, Test and Match need entries, while Edit stays enabled even for an empty document.
    const bool has = doc.GetEntryCount() > 0;
    b.SetImageToolbar(115);
    b.AddItem(T(m, lm::kLearn), [](CDocumentData& d) { selmenu::LearnEntireFile(d); }, has, lm::kLearn);
    b.AddItem(T(m, lm::kTest), [](CDocumentData& d) { selmenu::TestEntireFile(d); }, has, lm::kTest);
    b.AddItem(T(m, lm::kMatch), [](CDocumentData& d) { selmenu::MatchEntireFile(d); }, has, lm::kMatch);
    b.AddItem(T(m, lm::kEdit), [](CDocumentData& d) { selmenu::EditEntireFile(d); }, true, lm::kEdit);
    b.AddSeparator();
    AddColorModeItems(b, m, doc.GetCurrentColorModeId(), "ColorMode");
    b.AddItem(T(m, lm::kConfigureColorMode),
              [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kColorMode); }, true, lm::kConfigureColorMode);
    b.AddItem(T(m, lm::kUntestedOnTop), [](CDocumentData& d) { selmenu::ToggleUntestedOnTop(d); }, true,
              lm::kUntestedOnTop, UntestedOnTop(doc));
    b.AddSeparator();
    b.AddItem(T(m, lm::kResetFile), [](CDocumentData& d) { selmenu::ResetEntireFile(d); }, true, lm::kResetFile);
    b.AddItem(T(m, lm::kFileOptions), [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kGeneral); }, true,
              lm::kFileOptions);
}

void ShowFileMenu(CDocumentData& doc, int x, int y) {
    // The whole file is selected before the menu shows and stays selected
    // when it is dismissed.
    selrules::SelectWholeFile(doc);
    CPopupMenuBuilder<CDocumentData> b(&doc);
    BuildFileMenu(b, doc);
    b.Track(x, y);
}

void BuildColorModeMenu(CPopupMenuBuilder<CDocumentData>& b, const CDocumentData& doc) {
    const Scope m = Scope::ColorModeMenu;
    // Unlike the file menu, these items are added with an empty group name.
    AddColorModeItems(b, m, doc.GetCurrentColorModeId(), "");
    b.AddSeparator();
    b.AddItem(T(m, lm::kConfigureColorMode),
              [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kColorMode); }, true, lm::kConfigureColorMode);
    b.AddSeparator();
    b.AddItem(T(m, lm::kUntestedOnTop), [](CDocumentData& d) { selmenu::ToggleUntestedOnTop(d); }, true,
              lm::kUntestedOnTop, UntestedOnTop(doc));
    // Sorted Stacks is checked when the current colour mode's random-order setting is zero.
    b.AddItem(T(m, lm::kSortedStacks), [](CDocumentData& d) { selmenu::ToggleSortedStacks(d); }, true, lm::kSortedStacks,
              doc.GetCurrentColorMode().GetRandomOrder() == 0);
}

void ShowColorModeMenu(CDocumentData& doc, int x, int y) {
    CPopupMenuBuilder<CDocumentData> b(&doc);
    BuildColorModeMenu(b, doc);
    b.Track(x, y);
}

void BuildViewMenu(CPopupMenuBuilder<CDocumentData>& b) {
    const Scope m = Scope::ViewMenu;
    b.SetImageToolbar(144);
    b.AddItem(T(m, lm::kInsertLesson), [](CDocumentData& d) { doccmd::InsertNewLesson(d); }, true, lm::kInsertLesson);
    b.AddItem(T(m, lm::kViewFileOptions), [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kGeneral); },
              true, lm::kViewFileOptions);
}

void ShowViewMenu(CDocumentData& doc, int x, int y) {
    CPopupMenuBuilder<CDocumentData> b(&doc);
    BuildViewMenu(b);
    b.Track(x, y);
}

// The installed host is looked up on every call, and its result is discarded.
void OpenFileOptionsPage(CDocumentData& doc, int page) { GetService<IFileOptionsHost>().OpenFileOptions(doc, page); }

std::string RenameStartText(const CLesson& lesson) { return lesson.GetName(); }

bool EndRename(CLesson& lesson, const std::optional<std::string>& result) {
    // A cancelled edit or an unchanged name returns false without touching the document. An empty
    // string is accepted as a new name.
    if (!result || *result == lesson.GetName()) return false;
    lesson.SetName(*result, true);
    // The document is marked modified only when the lesson has document data.
    if (CDocumentData* d = lesson.GetDocData()) d->SetModified(true);
    return true;
}

std::string RenameRefusedText(const std::string& utf8, const std::string& character) {
    return "The lesson cannot be named \"" + QuotedForBox(utf8) + "\": lesson names are stored in code page " +
           std::to_string(ResolveCodePage(0)) + ", which cannot hold \"" + character +
           "\".\n\nThe lesson keeps its name.";
}

bool EndRenameTyped(CLesson& lesson, const std::optional<std::string>& utf8) {
    if (!utf8) return false;
    std::string stored;
    // The typed text is converted into stored. On failure, the first character that cannot be held
    // is named in the box, and the lesson keeps its name.
    if (!CanStoreAttributeText(*utf8, 0, &stored)) {
        GetUi().MessageBox(RenameRefusedText(*utf8, FirstUnstorableCharacter(*utf8, 0)), "Rename", ui::OK,
                           ui::Warning);
        return false;
    }
    // The converted text is compared with the current name, so a typed name that converts to the
    // existing one counts as unchanged.
    return EndRename(lesson, stored);
}

}  // namespace lessonmenu
