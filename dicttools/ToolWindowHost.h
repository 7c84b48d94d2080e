#pragma once
#include <functional>
#include <string>

#include <wx/weakref.h>

#include "widgets/ToolbarDialog.h"

#include "lang/ToolWindowManager.h"

class wxWindow;
class wxTopLevelWindow;
class CListCreator;
class CTextpadDialog;

// What the host asks of the kanji windows beyond their dialog base; their
// classes implement the part that applies to them.
class IKanjiToolWindow {
public:
    virtual ~IKanjiToolWindow() = default;
    // Kanji information: shows the kanji of the text (Shift-JIS), index chosen.
    virtual void ShowText(const std::string& text, int index) {}
    virtual void ClearText() {}
    // Kanji selection: a query of the text.
    virtual void Query(const std::string& text, int mode) {}
};

// Makes the window of tool 1 (kanji information) or 2 (kanji selection): a
// top-level dialog without parent, created hidden. Until one is set, those
// tools have no window and their requests do nothing.
using ToolWindowCreator = std::function<CToolbarDialog*()>;
void SetToolWindowCreator(int tool, ToolWindowCreator creator);
// Runs the dictionary files dialog modally (parent may be null) with the
// named dictionary chosen. Until one is set, the setup does nothing.
// Runs the dictionary files setup; true when the user confirmed it.
using DictionarySetupRunner = std::function<bool(wxWindow* parent, const std::string& title)>;
void SetDictionarySetupRunner(DictionarySetupRunner runner);

// Makes a new empty document in a window of its own and gives its content
// (null when none could be made). The shell sets it; until then a list of
// entries cannot become a document.
class CDocumentData;
using NewDocumentMaker = std::function<CDocumentData*()>;
void SetNewDocumentMaker(NewDocumentMaker maker);

// The tool-window manager of the program: owns the dictionary window, the
// kanji windows and the Textpad, creating each on its first request and
// deleting them (and the Select Candidate popup) with itself, and adds the entries a tool window put on the
// clipboard to the selected stack of the open document. A host installed in
// place of another (after a change of language) takes over its Textpad with
// the text (CreateDocumentDictHost).
class CDocumentDictHost : public CToolWindowManager {
public:
    CDocumentDictHost();
    ~CDocumentDictHost() override;

    bool AddToSelectedStack(const ScreenRect& source) override;
    bool CreateListDocument(const std::vector<CEntry*>& entries) override;
    bool ChooseFont(FontSpec& font, std::string& name, void* parent) override;

    void ShowTool(int tool, bool show) override;
    bool IsToolVisible(int tool) const override;
    bool HasTool(int tool) const override;
    void ToggleTool(int tool) override;

    void ShowListCreator(const std::string& text, bool analyze) override;
    void ShowKanjiInfo(const std::string& text, int index) override;
    void ClearKanjiInfo() override;
    void ShowKanjiSelection(const std::string& text) override;
    CTextpad* GetTextpad() override;
    void PasteToListCreator() override;
    void PasteToKanjiInfo() override;
    void PasteToKanjiSelection() override;
    void UpdateToolControls() override;
    void RunDictionarySetup(void* parent, const std::string& dictionaryTitle) override;
    // The kanji windows as their neighbours use them (made on first use).
    CKanjiInfoTool* GetKanjiInfo() override { return dynamic_cast<CKanjiInfoTool*>(GetWindow(KanjiInfo)); }
    CKanjiSelectionTool* GetKanjiSelection() override {
        return dynamic_cast<CKanjiSelectionTool*>(GetWindow(KanjiSelection));
    }

    // The window of a tool, made on first use (null for tools 1 and 2 without
    // a creator and for numbers outside 0..3).
    CToolbarDialog* GetWindow(int tool);
    // The window when it exists; never creates it.
    CToolbarDialog* FindWindow(int tool) const;
    // Hands a tool's window over (the host forgets it); null when none.
    CToolbarDialog* ReleaseWindow(int tool);
    // Takes a tool's window another host handed over (not when the tool has one).
    void AdoptWindow(int tool, CToolbarDialog* window);
    CListCreator* GetListCreator();
    CTextpadDialog* GetTextpadDialog();

private:
    // Null again when a window is deleted by other means (the toolkit's
    // shut-down).
    wxWeakRef<CToolbarDialog> windows_[4];
};

// Lets a tool window (created hidden, without parent) stack like any other
// window of the desktop instead of staying above the program's main window.
void MakeFreeFloating(wxTopLevelWindow* window);

// Creates a host, initialises it and installs it as the tool-window manager.
void CreateDocumentDictHost();

// The rectangle animation from a tool window to a stack button, drawn by an
// outline window that stays on top; skipped where windows cannot be placed.
void AnimateRectangle(const ScreenRect& target, const ScreenRect& source);
