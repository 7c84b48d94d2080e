#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/CommandIds.h"
#include "editing/EditSession.h"
#include "platform/Clipboard.h"
#include "platform/FontSpec.h"
#include "training/VoiceRecorder.h"
#include "widgets/ModalRun.h"
#include "widgets/ToolbarDialog.h"

class wxGrid;
class wxMenu;
class wxGridEvent;
class wxTextCtrl;
class wxCheckBox;
class wxButton;
class wxSizer;
class CEntryGridTable;
class CInPlaceEdit;
class CStrategyEdit;
class CHoverTipDlg;
class wxTimer;
class wxGUIEventLoop;

// The modal Edit entries dialog: a grid of the edited entries (one row per
// entry, the four attributes, "Test state", "Lesson" and "Level") over a
// CEditSession, with a toolbar, a search bar and a context menu. It is modal
// over the main window only: the dictionary tool windows stay usable while
// it runs and paste their results into its rows.
class CEditEntriesDlg : public CToolbarDialog, public IEditSessionUi {
public:
    // Command ids of the toolbar, the keys and the context menu; their texts
    // and keys are the rows of the command table's scope EditEntries.
    enum Command {
        kSave = editcmd::kSave,
        kInsert = editcmd::kInsert,
        kRemove = editcmd::kRemove,
        kEditCell = editcmd::kEditCell,
        kFindDuplicates = editcmd::kFindDuplicates,
        kSearchBar = editcmd::kSearchBar,
        kSearchFont0 = editcmd::kSearchFont0,
        kDefinedOrder = editcmd::kDefinedOrder,
        kMoveUp = editcmd::kMoveUp,
        kMoveDown = editcmd::kMoveDown,
        kDictionary = editcmd::kDictionary,
        kAnalyze = editcmd::kAnalyze,
        kKanjiInfo = editcmd::kKanjiInfo,
        kSelectKanjiCmd = editcmd::kSelectKanji,
        kTextpad = editcmd::kTextpad,
        kCut = editcmd::kCut,
        kCopy = editcmd::kCopy,
        kPaste = editcmd::kPaste,
        kKanaMode = editcmd::kKanaMode,
        kRomajiMode = editcmd::kRomajiMode,
        kInsertFromDictionary = editcmd::kInsertFromDictionary,
        kPrintList = editcmd::kPrintList,
        kPrintCards = editcmd::kPrintCards,
        kOldestDate = editcmd::kOldestDate,
        kTodaysDate = editcmd::kTodaysDate,
        kResetCounters = editcmd::kResetCounters,
        kDefineOrderItem = editcmd::kDefineOrderItem,
        kShowOrderItem = editcmd::kShowOrderItem,
    };
    // Search bar control ids.
    static constexpr int kSearchEdit = 6031;
    static constexpr int kSearchButton = 6036;
    static constexpr int kHideButton = 6037;
    static constexpr int kFromTop = 6038;
    static constexpr int kFontButton = 6040;
    static constexpr int kGridId = 1038;
    static constexpr int kCellEditorId = 103;

    // The toolkit id of a command (ids above the toolkit's limit move down).
    static int WxIdOf(int command);

    CEditEntriesDlg(wxWindow* parent, CDocumentData& doc);
    ~CEditEntriesDlg() override;

    void SetName(const std::string& name) { session_.SetName(name); }
    // The stack to edit; the voice recorder takes the document's sound folder.
    void SetStack(CStack* stack);
    const CVoiceRecorder& GetRecorder() const { return recorder_; }
    // Builds the rows from the stack; call once before ShowModal.
    void Open();

    // Runs the dialog until EndModal. Only the main window (with its
    // document windows and the windows it owns) is disabled meanwhile; the
    // dictionary, kanji and Textpad windows take clicks and keys.
    int ShowModal() override;
    void EndModal(int retCode) override;
    // The window the dialog opens centred on (else its parent, else the
    // main window).
    void SetOrigin(wxWindow* origin) { origin_ = origin; }
    bool IsModal() const override { return modalRun_.IsRunning(); }

    CEditSession& Session() { return session_; }
    wxGrid* GetGrid() const { return grid_; }
    CStrategyEdit* GetSearchEdit() const { return searchEdit_; }
    bool IsSearchBarShown() const { return searchShown_; }
    // The open cell editor (null when no cell is edited).
    CInPlaceEdit* GetCellEditor() const;
    bool IsEditingCell() const { return GetCellEditor() != nullptr; }
    // Opens the cell editor on the focus cell (attribute columns only).
    void BeginCellEdit();
    // The entry details tip over the rows.
    CHoverTipDlg* GetTip() const { return tip_; }
    // Shows the tip for the row under a point of the grid's cell area (as
    // the pointer resting there does); false when it stays hidden.
    bool ShowTipAt(const wxPoint& cellAreaPoint);
    // A click on a column's header: sorts by it (text ascending, descending,
    // by length, ...).
    void SortByHeader(int column);
    // The sort mark (icon id) drawn in a column's header, 0 for none.
    int SortMarkOf(int column) const;
    // The image index (0-7) of a row.
    int RowImage(int row);

    // Runs a command as the toolbar, a key or the context menu does.
    void RunCommand(int command);
    bool IsCommandEnabled(int command);
    // The enabled state of a context-menu item (the Textpad item has a rule
    // of its own there).
    bool IsMenuItemEnabled(int command);
    void PasteFromClipboard();
    // Pastes the records of a read of the clipboard as new rows (the
    // stack's own paste, whose records came while the dialog was open).
    void PasteRecords(const ClipboardData& data);
    // The character of row's column-0 text under a point of the cell area
    // (-1 when none), and the kanji information of that text on it.
    int ClickedCharIndex(int row, const wxPoint& cellAreaPoint);
    void ShowKanjiInfoAt(int row, int index);
    // The right-click menu with its items enabled for the current rows.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Close box and Escape: asks whether to keep the changes.
    void AskAndClose();

    // IEditSessionUi
    CStack* ChooseTargetStack(CStack* preselected, bool& defaultStack) override;
    void Message(const std::string& text, const std::string& caption) override;

    // Brings the window up to date with the session (rows, selection,
    // focus cell, title).
    void SyncToGrid();
    // Reads the grid's selection and focus cell into the session.
    void SyncFromGrid();

private:
    void BuildControls();
    void OnEditorEnd(CInPlaceEdit* editor, int row, int column, const std::optional<std::string>& text);
    void OnTab(bool shift);
    void ReadColumnOrder();
    void HideTip();
    void ShowSearchBar(bool show);
    void ShowContextMenu(const wxPoint& screen);
    void ShowDefinedOrderMenu();
    void ShowSearchFontMenu();
    void OnSearch();
    void EditFocusCell();
    void UpdateTitle();
    void Print(int mode);
    std::string FocusCellText();
    const FontSpec* FocusColumnFont();

    CEditSession session_;
    ClipboardReader pasteRead_;  // the read a Paste waits for
    CModalRun modalRun_;
    wxWindow* origin_ = nullptr;
    // The focus cell was put there after the dialog showed (by a click, a
    // key or a command); a click on it then edits it. The cell the grid
    // starts on takes a first click only as focus.
    bool focusPlaced_ = false;
    CEntryGridTable* table_ = nullptr;
    wxGrid* grid_ = nullptr;
    wxSizer* searchSizer_ = nullptr;
    CStrategyEdit* searchEdit_ = nullptr;
    wxCheckBox* fromTop_ = nullptr;
    wxButton* fontButton_ = nullptr;
    bool searchShown_ = false;
    int searchFontAttr_ = 0;
    int shownRows_ = 0;
    bool syncing_ = false;
    bool insertPending_ = false;
    CInPlaceEdit* editor_ = nullptr;
    // Why the column refuses the open editor's text ("": it takes it).
    std::function<std::string()> editorRefusal_;
    CHoverTipDlg* tip_ = nullptr;
    wxTimer* tipTimer_ = nullptr;
    bool tipEnabled_ = true;
    int pressedHeader_ = -1;
    bool columnMoved_ = false;
    int codePage_ = 0;
    // The keyboard layout of each attribute column's language.
    int keyboards_[4] = {};
    CVoiceRecorder recorder_;
};
