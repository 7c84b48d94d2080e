#include "commands/LessonMenus.h"

#include "model/CommandHost.h"
#include "commands/DocumentCommands.h"
#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "commands/SelectionCommands.h"
#include "commands/SelectionMenu.h"
#include "commands/SelectionClicks.h"
#include "model/SelectionRules.h"

namespace lessonmenu {
namespace {
// A callback that runs a command of the lesson's document.
template <class R>
std::function<void(CLesson&)> OnDocument(R (*op)(CDocumentData&)) {
    return [op](CLesson& l) {
        if (CDocumentData* d = l.GetDocData()) op(*d);
    };
}

void AddColorModeItems(CPopupMenuBuilder<CDocumentData>& b, int current, const std::string& group,
                       const std::string& prefix) {
    struct Mode {
        const char* name;
        unsigned id;
        int mode;
    };
    static const Mode modes[] = {{"RepeatAdvisor", 41012, 104}, {"RefreshDate", 41009, 101},
                                 {"SuccessRatio", 41010, 102},  {"FailureCount", 41011, 103},
                                 {"SuccessCount", 41013, 105},  {"DefinedOrder", 44004, 106}};
    for (const Mode& m : modes) {
        const int mode = m.mode;
        b.AddItemInGroup(
            group, prefix + m.name, [mode](CDocumentData& d) { selmenu::SelectColorMode(d, mode); }, true, m.id,
            current == mode);
    }
}

bool UntestedOnTop(const CDocumentData& doc) { return doc.GetCurrentColorMode().GetUntestedFirst() != 0; }
}  // namespace

void BuildLessonMenu(CPopupMenuBuilder<CLesson>& b, const CLesson& clicked, const CLesson& titleLesson) {
    const bool has = clicked.GetEntryCount() > 0;
    b.SetTitle("[" + titleLesson.GetName() + "]");
    b.SetImageToolbar(115);
    b.AddItem("Rename", [](CLesson& l) { l.BeginRename(); }, true, 32933);
    b.AddItem("Move up", [](CLesson& l) { l.MoveUp(); }, !clicked.IsFirstLesson(), 41006);
    b.AddItem("Move down", [](CLesson& l) { l.MoveDown(); }, !clicked.IsLastLesson(), 41007);
    b.AddItem("Remove", [](CLesson& l) { l.Remove(); }, true, 41008);
    b.AddSeparator();
    b.AddItem("Learn selection\tF3", OnDocument(&selcmd::LearnSelection), true, 41002);
    b.AddItem("Test selection\tF4", OnDocument(&selcmd::TestSelection), true, 41001);
    b.AddItem("Match selection\tF5", OnDocument(&selcmd::MatchSelection), true, 41003);
    b.AddItem("Edit selection\tF2", OnDocument(&selcmd::EditSelection), true, 44001);
    b.AddSeparator();
    b.AddItemInGroup("Admin", "Reset lesson", [](CLesson& l) { l.ResetLesson(); }, has, 40100);
    b.AddItemInGroup("Admin", "Show statistics", [](CLesson& l) { l.ShowStatistics(); }, has, 32930);
}

void RightClickLessonTitle(CLesson& lesson, int x, int y) {
    CLesson* title = selrules::RightClickLessonTitle(lesson, x, y);
    if (!title) return;
    CPopupMenuBuilder<CLesson> b(&lesson);
    BuildLessonMenu(b, lesson, *title);
    b.Track(x, y);
}

void BuildFileMenu(CPopupMenuBuilder<CDocumentData>& b, const CDocumentData& doc) {
    const bool has = doc.GetEntryCount() > 0;
    b.SetImageToolbar(115);
    b.AddItem("Learn entire file", [](CDocumentData& d) { selmenu::LearnEntireFile(d); }, has, 41002);
    b.AddItem("Test entire file", [](CDocumentData& d) { selmenu::TestEntireFile(d); }, has, 41001);
    b.AddItem("Match entire file", [](CDocumentData& d) { selmenu::MatchEntireFile(d); }, has, 41003);
    b.AddItem("Edit entire file", [](CDocumentData& d) { selmenu::EditEntireFile(d); }, true, 44001);
    b.AddSeparator();
    AddColorModeItems(b, doc.GetCurrentColorModeId(), "ColorMode", "");
    b.AddItem("Configure current ColorMode",
              [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kColorMode); }, true, 4012);
    b.AddItem("Untested Entries on Top", [](CDocumentData& d) { selmenu::ToggleUntestedOnTop(d); }, true, 44002,
              UntestedOnTop(doc));
    b.AddSeparator();
    b.AddItem("Reset entire file", [](CDocumentData& d) { selmenu::ResetEntireFile(d); }, true, 44003);
    b.AddItem("File options", [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kGeneral); }, true,
              41004);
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
    AddColorModeItems(b, doc.GetCurrentColorModeId(), "", "ColorMode ");
    b.AddSeparator();
    b.AddItem("Configure ColorMode", [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kColorMode); },
              true, 4012);
    b.AddSeparator();
    b.AddItem("Untested Entries on Top", [](CDocumentData& d) { selmenu::ToggleUntestedOnTop(d); }, true, 44002,
              UntestedOnTop(doc));
    b.AddItem("Sorted stacks", [](CDocumentData& d) { selmenu::ToggleSortedStacks(d); }, true, 4011,
              doc.GetCurrentColorMode().GetRandomOrder() == 0);
}

void ShowColorModeMenu(CDocumentData& doc, int x, int y) {
    CPopupMenuBuilder<CDocumentData> b(&doc);
    BuildColorModeMenu(b, doc);
    b.Track(x, y);
}

void BuildViewMenu(CPopupMenuBuilder<CDocumentData>& b) {
    b.SetImageToolbar(144);
    b.AddItem("Insert new lesson", [](CDocumentData& d) { doccmd::InsertNewLesson(d); }, true, 32773);
    b.AddItem("File Options", [](CDocumentData& d) { OpenFileOptionsPage(d, optionspage::kGeneral); }, true,
              32772);
}

void ShowViewMenu(CDocumentData& doc, int x, int y) {
    CPopupMenuBuilder<CDocumentData> b(&doc);
    BuildViewMenu(b);
    b.Track(x, y);
}

void OpenFileOptionsPage(CDocumentData& doc, int page) { GetService<IFileOptionsHost>().OpenFileOptions(doc, page); }

std::string RenameStartText(const CLesson& lesson) { return lesson.GetName(); }

bool EndRename(CLesson& lesson, const std::optional<std::string>& result) {
    if (!result || *result == lesson.GetName()) return false;
    lesson.SetName(*result, true);
    if (CDocumentData* d = lesson.GetDocData()) d->SetModified(true);
    return true;
}

}  // namespace lessonmenu
