#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "commands/CommandIds.h"
#include "commands/DictionaryCommands.h"
#include "dict/ListCreatorModel.h"
#include "widgets/ToolbarDialog.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxMenu;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;
class wxSizer;
class CStrategyEdit;
class CResultList;
class CHoverTipDlg;

// The dictionary window ("Dictionary"): a query field with "Go!" and
// "Analyze", the dictionaries of the current language, the filter panel and
// the result list of the hits that pass the filters. A thin window over
// CListCreatorModel, which does the searching, filtering and result commands.
class CListCreator : public CToolbarDialog, private IListCreatorView {
public:
    // Control ids.
    enum {
        kQueryId = 1031, kGoId = 1050, kAnalyzeId = 1109, kDictionariesId = 1166, kPanelId = 1108,
        kMatchModeId = 1094, kPositionId = 1098, kApplyMatchId = 1052, kCompoundsId = 1075, kVerbsId = 1073,
        kAdjectivesId = 1074, kOthersId = 1071, kRestrictionId = 1093, kRangeFromId = 1096, kDashId = 1107,
        kRangeToId = 1097, kApplyRangeId = 1053, kKanjiHiraganaId = 1079, kNoKatakanaId = 1072,
        kResultListId = 1066, kLineId = 2003,
    };
    // Command numbers of the toolbar, menus and keys (commands/CommandIds.h).
    enum {
        kQuery = dictwincmd::kQuery, kAnalyzeSelection = dictwincmd::kAnalyzeSelection,
        kKanjiInfoCmd = dictwincmd::kKanjiInfo, kSelectKanjiCmd = dictwincmd::kSelectKanji,
        kAddToTextpad = dictwincmd::kAddToTextpad, kAddCellToTextpad = dictwincmd::kAddCellToTextpad,
        kAddToStack = dictwincmd::kAddToStack, kCopyButton = dictwincmd::kCopyMenu, kCopyCell = utilcmd::kCopy,
        kCopyEntries = dictwincmd::kCopyEntries, kPrintButton = dictwincmd::kPrintMenu,
        kPrintSelectedList = dictwincmd::kPrintSelectedList, kPrintSelectedCards = dictwincmd::kPrintSelectedCards,
        kPrintAllList = dictwincmd::kPrintAllList, kPrintAllCards = dictwincmd::kPrintAllCards,
        kAutoPaste = dictwincmd::kAutoPaste, kShowOnlyKanji = dictwincmd::kShowOnlyKanji,
        kShowAll = dictwincmd::kShowAll, kHiragana = dictwincmd::kHiragana, kRomaji = dictwincmd::kRomaji,
        kSetup = dictwincmd::kSetup, kTopmost = dictwincmd::kTopmost, kShowCommon = dictwincmd::kShowCommon,
        kShowUncommon = dictwincmd::kShowUncommon, kToggleFilters = utilcmd::kFind, kInsertKey = utilcmd::kInsert,
    };
    // The wx id of a command number (numbers above the toolkit's limit move
    // below it).
    static int WxId(int command);
    static int CommandOf(int wxId);

    CListCreator();
    ~CListCreator() override;

    int QueryText(const std::string& text);
    int QueryAnalyzed(const std::string& text);
    // The searches run while on were asked from another window (from, when
    // one was active): they end with the keys in the rows, also when they
    // found nothing (the window's own searches leave the keys with the
    // control that had them).
    void SetAskedFromElsewhere(bool on, wxTopLevelWindow* from = nullptr) {
        askedFromElsewhere_ = on;
        askedFrom_ = from;
    }
    void PasteClipboard() override;
    wxString GetSelectedText() override;

    CListCreatorModel& Model() { return model_; }
    CStrategyEdit* GetQueryField() const { return query_; }
    wxListCtrl* GetResultList() const;
    // The list view's control (headwords only); shown instead of the result
    // list while "Show only kanji" is on.
    wxListCtrl* GetHeadwordList() const { return headwords_; }
    // The list the rows are shown in now.
    wxListCtrl* ShownList() const;
    // The entry details tip of the result list's rows: shows the row under
    // a point of the rows' window; false when no row's texts show.
    CHoverTipDlg* GetTip() const { return tip_; }
    bool ShowTipAt(const wxPoint& rowsPoint);
    wxListBox* GetDictionaryList() const { return dictionaries_; }
    // Indexes of the selected rows, in row order.
    std::vector<size_t> SelectedRows() const;
    // The row with the keyboard focus, -1 when none.
    long FocusedRow() const;
    // Texts the commands act on (8-bit, the window's code page).
    std::string GetFocusedCellText() const;
    std::string GetQueryOrCellText() const;
    std::string GetSelectedHeadwords() const;
    // Runs a command by its number, as its button or menu item does.
    void RunCommand(int command);
    // The item list of the result list's context menu (for tests).
    bool IsFilterPanelShown() const { return model_.Filters().panelShown != 0; }
    bool IsReportView() const { return reportView_; }
    int GetCodePage() const { return model_.GetCodePage(); }
    void FillDictionaryList();
    // The popup menus as they open (items enabled for the current rows).
    std::unique_ptr<wxMenu> BuildContextMenu() const;
    std::unique_ptr<wxMenu> BuildCopyMenu() const;
    std::unique_ptr<wxMenu> BuildPrintMenu() const;
    // A toolbar button's rectangle on the screen (empty when it has none).
    wxRect ToolRect(int command) const;
    // Where the last popup menu opened (screen).
    wxPoint LastMenuPoint() const { return lastMenuPoint_; }
    // The character clicked by the last double click in the headword
    // column, -1 when none.
    int GetClickedCharIndex() const { return clickedChar_; }
    // The column under x of the rows' window; -1 right of the last.
    int ColumnAt(int x) const;
    // Where column 0's text starts in the rows' window.
    int TextLeftOfColumn0() const;
    // The enabling state for a command (0: everything).
    dictcmd::DictCommandState CommandState(int command) const;
    // The window the rows are drawn in.
    wxWindow* GetRowsWindow() const;
    // Whether the rows' font has been prepared (once the window showed and
    // went idle).
    bool IsRowsFontPrepared() const { return rowsFontPrepared_; }
    // The text a cell of the rows shows: cut to its column with "..." after
    // it when too wide, as the rows are painted.
    wxString ShownCellText(size_t row, int column) const;

private:
    // IListCreatorView
    void RowsChanged(bool force) override;
    void SetControlsEnabled(bool on) override;
    // Gives the focus back to the control that had it before the controls
    // were disabled for a search or a re-filtering.
    void RestoreFocusAfterWait();
    void ShowRowsNow() override;
    void SettingsChanged() override;
    void SearchFinished() override;
    // The first row becomes the current one and the anchor of Shift with the
    // arrows.
    void MakeFirstRowCurrent();
    // The control that takes the keys after a search (rows, query).
    void GiveKeysAfterSearch(wxWindow* keys);
    void ShowQueryText(const std::string& text) override;
    void DictionaryRowsChanged() override;
    void FocusColumnChanged() override;
    std::string QueryFieldText() const override;
    bool SelectionHasKanji() const;
    int ClickedCharAt(const wxPoint& rowsPoint) const;
    void EnsureColumnVisible(int column);
    void SetupFonts();
    void PrepareRowsFont();
    void AskForInteger();

    wxSizer* BuildControls();
    std::vector<DialogTool> Tools() const;
    void ReadSettings();
    void ShowFilterControls();
    void SetupColumns();
    void OnGo();
    void OnCommand(wxCommandEvent& e);
    void OnUpdateCommand(wxUpdateUIEvent& e);
    void OnCharHook(wxKeyEvent& e);
    // A key-down in the window's own progress window: true when it is a
    // shortcut of this window, kept to run once the work in progress ends.
    bool TakeWaitWindowKey(wxKeyEvent& e);
    void RunPendingShortcut();
    bool QueryHasFocus() const;
    void OnContextMenu(wxContextMenuEvent& e);
    // Widens the window when its toolbar does not fit whole.
    void KeepWholeToolbar();
    void OnActivate(wxActivateEvent& e);
    void OnTimer(wxTimerEvent& e);
    void OnClose(wxCloseEvent& e);
    void ShowCopyMenu();
    void ShowPrintMenu();
    void PopupAtTool(wxMenu& menu, int command);
    void AddToSelectedStack();
    void SetReportView(bool report);
    // Brings the list view's cells up to the model's rows.
    void FillHeadwords();

    class KeyUpWatch;
    CListCreatorModel model_;
    std::unique_ptr<KeyUpWatch> keyUps_;
    CStrategyEdit* query_ = nullptr;
    wxButton* go_ = nullptr;
    wxCheckBox* analyze_ = nullptr;
    wxToggleButton* panelButton_ = nullptr;
    wxListBox* dictionaries_ = nullptr;
    wxPanel* panel_ = nullptr;
    wxChoice* matchMode_ = nullptr;
    wxTextCtrl* position_ = nullptr;
    wxChoice* restriction_ = nullptr;
    wxTextCtrl* rangeFrom_ = nullptr;
    wxTextCtrl* rangeTo_ = nullptr;
    CResultList* list_ = nullptr;
    wxListCtrl* headwords_ = nullptr;
    wxTimer timer_;
    CHoverTipDlg* tip_ = nullptr;
    wxTimer tipTimer_;
    bool reportView_ = true;
    bool typeColumn_ = true;
    bool updating_ = false;
    bool checkedDictionaries_ = false;
    bool askSetup_ = false;
    bool rowsFontPrepared_ = false;
    int pendingShortcut_ = 0;  // pressed in the progress window, still to run
    std::chrono::steady_clock::time_point lastShown_;
    int clickedChar_ = -1;
    // Whether the selected headwords hold a kanji, for a selection of
    // `count` rows with the focus in `focus`.
    struct KanjiCache {
        bool valid = false;
        size_t count = 0;
        long focus = -1;
        bool answer = false;
    };
    mutable KanjiCache kanjiCache_;
    wxPoint lastMenuPoint_;
    wxWeakRef<wxWindow> focusBeforeWait_;
    bool askedFromElsewhere_ = false;
    wxWeakRef<wxTopLevelWindow> askedFrom_;
    // A query too long to show whole: the start the field shows, and the
    // whole query that Go runs while the field still shows that start.
    struct LongQuery {
        std::string shown, whole;
    };
    std::optional<LongQuery> longQuery_;
public:
    // The row image before the text of the first column, and the list's
    // margin after it.
    static constexpr int kRowImageWidth = 16, kRowImageMargin = 5;

private:
    // From the left of column 0 to its text: the row image and the margin.
    static constexpr int kRowTextLeft = kRowImageWidth + kRowImageMargin;
};
