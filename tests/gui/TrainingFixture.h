#pragma once
// Shared set-up of the training window tests: documents written through the
// model's writer, the shell started on them, keys of the main window and
// clicks on a training window's buttons and tools.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <wx/button.h>
#include <wx/toolbar.h>

#include "widgets/Ids.h"
#include "model/CommandHost.h"
#include "model/Selection.h"
#include "tests/gui/ShellFixture.h"
#include "training/gui/TrainingFrame.h"
#include "training/gui/TrainingHost.h"
#include "training/gui/TrainingPanes.h"

class CDocumentData;
class CLesson;

// Entries get attribute 1 = the text, 2 = "r:" text, 3 = "to " text.
void WriteTrainingDocument(const std::string& path, const std::vector<LessonSpec>& lessons);

// Levels and statistics of a stored document.
struct Stored {
    std::vector<std::vector<int>> counts;  // [lesson][level-1]
    std::map<std::string, std::tuple<int, int, int, int64_t>> entries;  // text -> level, known, unknown, date
};
Stored ReadStored(const std::string& path);

class TrainingGui : public ShellTest {
protected:
    void TearDown() override;
    void Open(const std::vector<LessonSpec>& lessons);
    CDocumentData& Data();
    CLesson* Lesson(size_t i);
    // A key of the main window's accelerator table.
    CTrainingWindows* Host();
    CTrainingFrame* Window(TrainingWindow which);
    template <class T>
    T* WindowAs(TrainingWindow which) {
        return dynamic_cast<T*>(Window(which));
    }
    // A click on an enabled arrow button of the pane.
    void Click(CButtonsPane* pane, int button);
    void Tool(wxFrame* frame, int command);
    bool ToolEnabled(wxFrame* frame, int command);
    std::string path;
};

// The fixture of one training window's tests.
template <class Frame, TrainingWindow Which>
class WindowGui : public TrainingGui {
protected:
    Frame* Win() { return WindowAs<Frame>(Which); }
    void Click(int button) { TrainingGui::Click(Win()->Buttons(), button); }
    void Tool(int command) { TrainingGui::Tool(Win(), command); }
    bool ToolEnabled(int command) { return TrainingGui::ToolEnabled(Win(), command); }
};
