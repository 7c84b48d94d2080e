#pragma once
#include <optional>
#include <string>

#include "model/PopupMenuBuilder.h"

class CDocumentData;
class CLesson;

// The context menus of the lesson view that are not about stacks: the lesson
// title's menu, the whole-file menu of the header row's "Memora!" button, the
// colour legend's ColorMode menu and the view's own menu (free area). Each
// Build function fills a builder as the menu stands now; each Show function
// builds it, shows it through the installed presenter and runs the choice.
namespace lessonmenu {

// Lesson menu: title "[" + the title lesson's name + "]", images of toolbar
// 115; the items act on the clicked lesson (Learn/Test/Match/Edit on the
// selection).
void BuildLessonMenu(CPopupMenuBuilder<CLesson>& b, const CLesson& clicked, const CLesson& titleLesson);
// The right click on a lesson title: the selection rules, then the lesson
// menu (or the document's selection menu when no lesson is wholly selected).
void RightClickLessonTitle(CLesson& lesson, int x, int y);

// Whole-file menu: selects every stack of the document first; no title,
// images of toolbar 115.
void BuildFileMenu(CPopupMenuBuilder<CDocumentData>& b, const CDocumentData& doc);
void ShowFileMenu(CDocumentData& doc, int x, int y);

// ColorMode menu of the legend; no title, every item enabled.
void BuildColorModeMenu(CPopupMenuBuilder<CDocumentData>& b, const CDocumentData& doc);
void ShowColorModeMenu(CDocumentData& doc, int x, int y);

// The view's menu: "Insert new lesson" and "File Options", images of toolbar 144.
void BuildViewMenu(CPopupMenuBuilder<CDocumentData>& b);
void ShowViewMenu(CDocumentData& doc, int x, int y);

// The file options sheet of the document through the installed host.
void OpenFileOptionsPage(CDocumentData& doc, int page);

// Renaming a lesson in place: the text the edit starts with, and the end of
// the edit. A cancelled edit (no result) and an unchanged name change
// nothing; any other text, the empty one included, becomes the name and the
// document is marked modified. Returns whether the name changed.
std::string RenameStartText(const CLesson& lesson);
bool EndRename(CLesson& lesson, const std::optional<std::string>& result);
// The end of the edit with the text the user typed (UTF-8). Lesson names are
// kept in the ANSI code page: a text that code page cannot hold is refused
// with a box that says why (RenameRefusedText), and the name stays as it was.
bool EndRenameTyped(CLesson& lesson, const std::optional<std::string>& utf8);
std::string RenameRefusedText(const std::string& utf8, const std::string& character);

}  // namespace lessonmenu
