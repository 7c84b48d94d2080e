#pragma once
#include <string>

#include "lang/ToolWindowManager.h"
#include "widgets/ToolbarDialog.h"

class CDictEdit;

// The Textpad ("Quillfox TextPad"): a free multi-line pad in the current
// language's script that collects the texts of "Add to Textpad", with a
// toolbar that runs the dictionary tools on the selected text.
class CTextpadDialog : public CToolbarDialog, public CTextpad {
public:
    static constexpr int kEditId = 1181;
    enum {
        kQuery = 40001, kAnalyze = 40002, kKanjiInfo = 40003, kSelectKanji = 40004, kConvertToKanji = 40012,
        kAddToTextpad = 32821, kCut = 40005, kCopy = 40006, kPaste = 40007, kKanaMode = 40008, kRomajiMode = 40009,
    };

    CTextpadDialog();

    // CTextpad
    void ShowAndFocus() override;
    void AppendLine(const std::string& text) override;
    void ReplaceSelection(const std::string& text) override;

    CDictEdit* GetEdit() const { return edit_; }
    // Whether a toolbar command is enabled now, and its action.
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;
    void RunCommand(int command);

private:
    void OnCommand(wxCommandEvent& e);
    void OnUpdate(wxUpdateUIEvent& e);
    std::string SelectedText() const;

    CDictEdit* edit_ = nullptr;
};
