#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "commands/CommandIds.h"
#include "training/TrainingSession.h"

class CDocumentData;
class wxToolBar;
class CButtonsPane;
class CAttributesPane;

// The training windows' command numbers (trainingcmd::) are in the command
// table's ids; tools and menu items use ids::WxId of them.

// The common frame of the Learn, Test and Match windows: a top-level window
// without parent, kept for the whole run and created hidden. Opening it on a
// document gives its session a new entry source over the selected stacks and
// shows it over the disabled main window; closing only hides it and enables
// the main window again.
class CTrainingFrame : public wxFrame {
public:
    ~CTrainingFrame() override;

    // A new entry source over the document's selected stacks; the window
    // starts over on it.
    void SetDocument(CDocumentData& doc);
    // Shows the window and disables the main window (hidden as well while
    // Shift or Ctrl is held). Returns 1.
    int ShowToolWindow();
    // Hides the window and enables (and shows) the main window.
    void HideToolWindow();
    // The document is closing: the window lets go of it and closes.
    void DocumentClosing(CDocumentData& doc);
    CDocumentData* GetDocData() const { return Session().GetDocData(); }

    virtual CTrainingSession& Session() = 0;
    virtual const CTrainingSession& Session() const = 0;
    // Brings every control up to the session's state.
    virtual void Sync() = 0;

    // The window never keeps the program running on its own.
    bool ShouldPreventAppExit() const override { return false; }

    // The tooltip text of a toolbar command ("LearnDialog Options" ...).
    static wxString ToolTipText(int command);
    // Shows the skill menu under the skill tool for the given order.
    void ShowSkillMenu(const int order[4]);

protected:
    CTrainingFrame(const wxString& title, const wxSize& size);
    // Toolbar with these commands (0 = separator); check tools as listed.
    void CreateTrainingToolBar(const std::vector<int>& commands, const std::vector<int>& checkCommands);
    // The window's arrow buttons.
    virtual CButtonsPane* ButtonsPane() const = 0;
    // The fields edit mode writes in (none in a window without edit mode).
    virtual CAttributesPane* EditedPanes() const { return nullptr; }
    // The document's file options on the page; true when the user applied
    // them (the options host has then refreshed the document and marked it
    // modified).
    bool ApplyFileOptions(int page);
    void OnCloseWindow(wxCloseEvent& event);
    // Runs on close before hiding; false keeps the window open.
    virtual bool QueryClose();
    // Edit mode is left (or its edits kept): false, after a box naming the
    // character and the attribute's language and with the focus in that
    // pane, when a pane shows a text its attribute cannot store.
    bool CheckEditedTexts(CAttributesPane& panes);
    // The pencil: enters edit mode with the focus in the first pane shown, or
    // leaves it (keeping the texts, letters still pending included) with the
    // keys back on the buttons.
    void ToggleEditMode();
    // Binds a menu/tool command (program number) to a handler.
    void OnCommand(int command, std::function<void()> handler);

private:
    void PassToLanguageTools(int command);
    void OnCharHook(wxKeyEvent& event);
    // The disabled main window came to the front (a click on it): this window
    // goes in front of it again, as the user cannot work there meanwhile.
    void OnMainActivate(wxActivateEvent& event);

    wxWeakRef<wxWindow> watchedMain_;
    // The main window's control that had the keyboard focus when this window
    // opened (the lesson view): it has it again when this window closes.
};

// The main window that training windows disable (the application's top window).
wxWindow* GetTrainingMainWindow();
