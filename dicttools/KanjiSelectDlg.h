#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/popupwin.h>
#include <wx/weakref.h>

#include "commands/CommandIds.h"
#include "dict/KanjiLookup.h"
#include "dicttools/ToolWindowHost.h"
#include "lang/ToolWindowManager.h"
#include "platform/Clipboard.h"
#include "widgets/SmallControls.h"
#include "widgets/ToolbarDialog.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxImageList;
class wxListCtrl;
class wxTextCtrl;
class CKanjiGlyph;
class CStrategyEdit;
class CRadicalChart;

// "Kanji selection": finds kanji in KANJIDIC by a reading or meaning, or, with
// an empty query, by enumerating a range of an index number; a restriction
// (grade, strokes, radical range, index numbers) and a radical narrow the
// hits. Hits are a grid of single kanji. Modeless without parent; closing
// only hides it. It owns the radical chart.
class CKanjiSelectDlg : public CToolbarDialog, public CKanjiSelectionTool, public IKanjiToolWindow {
public:
    enum {
        kGoId = 4, kApplyId = 5, kRestrictionId = 1091, kRangeFromId = 1092, kRangeToId = 1094,
        kWholeWordId = 1108, kExactEndingId = 1109, kQueryId = 1115, kRadicalCheckId = 1171,
        kRadicalPictureId = 1173, kRadicalCharId = 1174, kRadicalFieldId = 1176, kChartButtonId = 1180,
        kResultListId = 1183
    };
    enum {
        kQuery = kanjicmd::kQuery, kKanjiInfoCmd = kanjicmd::kKanjiInfo, kAddToTextpadCmd = kanjicmd::kAddToTextpad,
        kAddToStack = kanjicmd::kAddToStack, kInsertKey = utilcmd::kInsert, kCopy = kanjicmd::kCopy,
        kHiragana = kanjicmd::kHiragana, kRomaji = kanjicmd::kRomaji, kAlwaysOnTop = kanjicmd::kAlwaysOnTop,
        kReplaceTextpad = kanjicmd::kSelectReplaceTextpad
    };
    static int WxCommand(int command) { return command > 30000 ? command - 30000 : command; }

    CKanjiSelectDlg();
    ~CKanjiSelectDlg() override;

    // CKanjiSelectionTool
    void SetRadicalRestriction(bool on) override;
    void SetRadical(const std::string& number) override;
    void Query(const std::string& text, bool wholeWord) override;
    // The host's query: whole word unless mode is 0.
    void Query(const std::string& text, int mode) override { Query(text, mode != 0); }

    void Search();
    void ShowRadical(const std::string& number);
    void PasteClipboard() override;
    wxString GetSelectedText() override;
    // The query field's selection when it has the focus, else the selected
    // result kanji joined by "\r\n" (Shift-JIS).
    std::string GetSelectedKanjiText() const;
    void ShowWindow();
    void ShowRadicalChart();

    // Controls to fields and back.
    void ReadControls();
    void WriteControls();
    void EnableControls(bool enable);
    void OnRestrictionChange();

    const CKanjiSelectModel& Model() const { return model_; }
    wxListCtrl* GetResultList() const { return results_; }
    // The width of every result cell: 愛 in the general font and 15 pixels.
    int ResultCellWidth() const;
    std::vector<std::string> ResultTexts() const;   // Shift-JIS, row order
    CRadicalChart* GetRadicalChart() const { return chart_; }
    CStrategyEdit* GetQueryField() const { return query_; }
    CKanjiGlyph* GetRadicalChar() const { return radicalChar_; }
    CPictureStatic* GetRadicalPicture() const { return radicalPicture_; }

    // The texts of the selected cells that hold a kanji (Shift-JIS), in
    // list order.
    std::vector<std::string> SelectedKanji() const;
    bool AddToSelectedStack();
    void OnResultClick();
    void OnResultDblClk();
    bool IsEnabled(int command) const;
    void ShowContextMenu(const wxPoint& screen);

private:
    ClipboardReader pasteRead_;  // the read a Paste waits for
    // The query's and the rows' fonts, fitted to the field and to one kanji.
    void FitFonts();
    void FitResultCells();
    void OnCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnRadicalCheck();
    void AddResultRow(const std::string& sjis);
    std::string CellKanji(long cell) const;   // "" for a blank cell
    std::string SelectionMarkKanji() const;

    CKanjiSelectModel model_;
    CStrategyEdit* query_;
    wxButton* go_;
    wxCheckBox* wholeWord_;
    wxCheckBox* exactEnding_;
    wxCheckBox* radicalCheck_;
    wxComboBox* radicalField_;
    CKanjiGlyph* radicalChar_;
    CPictureStatic* radicalPicture_;
    CTransparentBitmap radicalBitmap_;
    wxChoice* restriction_;
    wxTextCtrl* rangeFrom_;
    wxTextCtrl* rangeTo_;
    wxListCtrl* results_;
    std::unique_ptr<wxImageList> cellImages_;
    bool hasCellImage_ = false;
    CRadicalChart* chart_ = nullptr;
    bool exactAvailable_ = true;
    bool searching_ = false;
    bool writing_ = false;
    CDialogResizer resizer_;
};

// The radical chart: all 214 radicals in a grid of 16 x 15 cells grouped by
// stroke count, a number cell before each group. A click sets the radical of
// the kanji selection window and closes the chart. It behaves as a drop-down:
// a click outside it, Escape (or any other key but a modifier), and the kanji
// selection window hidden or no longer active close it, and the keys go back
// to the control of that window that had them.
class CRadicalChart : public wxPopupTransientWindow {
public:
    static constexpr int kCell = 30;
    CRadicalChart(wxWindow* parent, CKanjiSelectionTool* target);
    ~CRadicalChart() override;
    // The click on 1-based cell m (as the mouse does).
    void ClickCell(int m);
    // Places the chart next to the point (screen coordinates), as the ">"
    // button does, and shows it.
    void ShowAt(const wxPoint& screen);
    // Closes the chart (nothing when it is hidden).
    void Dismiss() override;

private:
    class KeyFilter;
    void OnPaint(wxPaintEvent&);
    void OnLeftUp(wxMouseEvent& e);
    CKanjiSelectionTool* target_;
    wxWindow* panel_;
    std::vector<wxBitmap> pictures_;  // by picture id - 170
    std::unique_ptr<KeyFilter> keys_;  // while shown
    wxWindowRef focusBefore_;          // the control that had the keys
};

CKanjiSelectDlg* CreateKanjiSelectionWindow();
