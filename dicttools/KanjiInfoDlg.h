#pragma once
#include <string>

#include "commands/CommandIds.h"
#include "dict/KanjiLookup.h"
#include "dicttools/ToolWindowHost.h"
#include "lang/ToolWindowManager.h"
#include "platform/Clipboard.h"
#include "widgets/SmallControls.h"
#include "widgets/ToolbarDialog.h"

class CColorListBox;
class wxTextCtrl;
class CKanjiGlyph;

// "Kanji info": the kanji of a text in a list and, for the kanji chosen, its
// KANJIDIC line: the kanji large, on and kun readings, meanings, Jouyou
// grade, stroke count, radical (number and glyph or picture), "Kanji &
// Kana" and New Nelson numbers. The selection goes on to the dictionary
// window, the kanji selection window, the Textpad, the clipboard or the
// selected stack. A modeless window without parent; closing only hides it.
class CKanjiInfoDlg : public CToolbarDialog, public CKanjiInfoTool, public IKanjiToolWindow {
public:
    enum {
        kKanjiAndKanaId = 1135, kNelsonId = 1136, kGradeId = 1137, kStrokesId = 1138, kRadicalId = 1139,
        kKanjiListId = 1141, kOnListId = 1144, kMeaningListId = 1146, kKunListId = 1147,
        kKanjiDisplayId = 1170, kRadicalCharId = 1172, kRadicalPictureId = 1173
    };
    // Commands (toolbar, menu, keys). 32821 and 32936 are shifted below the
    // toolkit's id limit as wx ids.
    enum {
        kQuery = kanjicmd::kQuery, kSelectSameRadical = kanjicmd::kSelectSameRadical,
        kSearchKanji = kanjicmd::kSearchKanji, kAddToTextpadCmd = kanjicmd::kAddToTextpad,
        kAddToStack = kanjicmd::kAddToStack, kInsertKey = utilcmd::kInsert, kCopy = kanjicmd::kCopy,
        kAlwaysOnTop = kanjicmd::kAlwaysOnTop, kReplaceTextpad = kanjicmd::kInfoReplaceTextpad
    };
    static int WxCommand(int command) { return command > 30000 ? command - 30000 : command; }

    CKanjiInfoDlg();

    // Lists the kanji of a Shift-JIS text and shows the one at character index.
    void ShowText(const std::string& text, int index) override;
    int AddKanji(const std::string& kanjidicLine, bool select) override;
    void Clear();
    void ClearText() override { Clear(); }
    void PasteClipboard() override;
    wxString GetSelectedText() override;
    // Shows the window and brings it to the front. The first showing runs the
    // first-use check of the dictionary files.
    void ShowWindow();
    // Lays the controls out for the window's size and redraws them.
    void RelayOut();

    const CKanjiInfoModel& Model() const { return model_; }
    CColorListBox* GetList(CKanjiInfoModel::List list) const;
    CKanjiInfoModel::List ActiveList() const;
    // The selected texts of the active list, Shift-JIS; with the dot of kun readings removed when asked.
    std::string SelectedListText(bool stripDot) const;
    CKanjiGlyph* GetKanjiDisplay() const { return display_; }
    CKanjiGlyph* GetRadicalChar() const { return radicalChar_; }
    CPictureStatic* GetRadicalPicture() const { return radicalPicture_; }

    // Commands.
    void QueryDictionary();
    void SearchKanjiWith(CKanjiInfoModel::List list);
    void OnSelectSameRadical();
    void AddToTextpad(bool replace);
    // Puts the selected kanji (at most 100) on the clipboard as entries and
    // asks the manager to add them to the selected stack; "Copy failed" when
    // the clipboard refuses them.
    bool AddToSelectedStack();
    void Copy();
    bool IsEnabled(int command) const;
    // Builds the context menu for the active list and runs the chosen item
    // (through the popup presenter).
    void ShowContextMenu(const wxPoint& screen);

private:
    ClipboardReader pasteRead_;  // the read a Paste waits for
    void AnchorControls();
    void OnCommand(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnKanjiSelChange();
    void OnListSelChange(CKanjiInfoModel::List list);
    void FillKanjiList(int select);
    void ShowFields();

    CKanjiInfoModel model_;
    CColorListBox* lists_[4] = {};
    wxTextCtrl* grade_;
    wxTextCtrl* strokes_;
    wxTextCtrl* radical_;
    wxTextCtrl* kanjiKana_;
    wxTextCtrl* nelson_;
    CKanjiGlyph* display_;
    CKanjiGlyph* radicalChar_;
    CPictureStatic* radicalPicture_;
    CTransparentBitmap radicalBitmap_;
    CDialogResizer resizer_;
};

// Makes the kanji information window, hidden; its owner destroys it.
CKanjiInfoDlg* CreateKanjiInfoWindow();
