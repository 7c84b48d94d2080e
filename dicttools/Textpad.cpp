#include "dicttools/Textpad.h"

#include <wx/sizer.h>

#include "app/Ids.h"
#include "app/ToolbarArt.h"
#include "dicttools/DictEdit.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "platform/gui/WxPlatform.h"

namespace {
struct PadTool {
    int command;
    const char* tooltip;
    const char* sign;
    int charset;
    bool check;
};
const PadTool kTools[] = {
    {CTextpadDialog::kQuery, "Query (F6)", "?", 0, false},
    {CTextpadDialog::kAnalyze, "Analyze", "A", 0, false},
    {CTextpadDialog::kSelectKanji, "Select Kanji (F7)", "\xE5\xAD\x97", 128, false},
    {CTextpadDialog::kKanjiInfo, "Kanji info (F8)", "i", 0, false},
    {CTextpadDialog::kConvertToKanji, "Convert to kanji (F5)", "\xE6\xBC\xA2", 128, false},
    {CTextpadDialog::kAddToTextpad, "Add to Textpad (F9)", "\xE3\x81\x82", 128, false},
    {0, nullptr, nullptr, 0, false},
    {CTextpadDialog::kCut, "Cut", "X", 0, false},
    {CTextpadDialog::kCopy, "Copy", "C", 0, false},
    {CTextpadDialog::kPaste, "Paste", "V", 0, false},
    {0, nullptr, nullptr, 0, false},
    {CTextpadDialog::kKanaMode, "Kana entry mode", "\xE3\x81\x8B", 128, true},
    {CTextpadDialog::kRomajiMode, "Roomaji entry mode", "R", 0, true},
};

int GeneralCodePage() {
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    return CodePageOfFont(&font);
}
}  // namespace

CTextpadDialog::CTextpadDialog() {
    Create(nullptr, wxID_ANY, "Quillfox TextPad",
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT);
    std::vector<DialogTool> tools;
    for (const PadTool& t : kTools) {
        DialogTool d;
        if (t.command) {
            d.id = ids::WxId(t.command);
            d.bitmap = SignCardImage(wxString::FromUTF8(t.sign), wxColour(40, 60, 140), t.charset);
            d.tooltip = t.tooltip;
            d.check = t.check;
        }
        tools.push_back(d);
    }
    SetToolbarButtons(tools);
    edit_ = new CDictEdit(this, kEditId, wxTE_MULTILINE | wxHSCROLL, GeneralCodePage());
    edit_->SetMinSize(wxSize(400, 200));
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(edit_, 1, wxEXPAND);
    SetupToolBar(content);
    for (const PadTool& t : kTools) {
        if (!t.command) continue;
        Bind(wxEVT_MENU, &CTextpadDialog::OnCommand, this, ids::WxId(t.command));
        Bind(wxEVT_UPDATE_UI, &CTextpadDialog::OnUpdate, this, ids::WxId(t.command));
    }
    // Closing hides the pad; the tool-window manager keeps it and its text.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        Hide();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
}

void CTextpadDialog::ShowAndFocus() {
    Show();
    Raise();
    edit_->SetFocus();
}

void CTextpadDialog::AppendLine(const std::string& text) { edit_->SetText(edit_->GetText() + text + "\r\n"); }

void CTextpadDialog::ReplaceSelection(const std::string& text) {
    edit_->ReplaceSel(text);
    ShowAndFocus();
}

std::string CTextpadDialog::SelectedText() const { return edit_->GetSelText(); }

bool CTextpadDialog::IsCommandEnabled(int command) const {
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    const std::string sel = SelectedText();
    switch (command) {
    case kQuery:
    case kAnalyze:
    case kSelectKanji: return strategy->CanSearchDictionary(sel, nullptr);
    case kKanjiInfo: return strategy->CanShowKanjiInfo(sel, nullptr);
    case kConvertToKanji: return edit_->IsShiftJisFont();
    case kAddToTextpad: return false;
    case kCut:
    case kCopy: return !sel.empty();
    case kPaste: return GetLanguageTools()->IsClipboardTextAvailable();
    case kKanaMode:
    case kRomajiMode: return strategy->IsKanaEntryEnabled();
    default: return false;
    }
}

bool CTextpadDialog::IsCommandChecked(int command) const {
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    if (command == kKanaMode) return strategy->IsKanaMode();
    if (command == kRomajiMode) return !strategy->IsKanaMode();
    return false;
}

void CTextpadDialog::RunCommand(int command) {
    if (!IsCommandEnabled(command)) return;
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    const std::string sel = SelectedText();
    switch (command) {
    case kQuery: strategy->QueryDictionary(sel, false); return;
    case kAnalyze: strategy->QueryDictionary(sel, true); return;
    case kSelectKanji: strategy->SelectKanji(sel); return;
    case kKanjiInfo: strategy->ShowKanjiInfo(sel, 0); return;
    case kConvertToKanji: edit_->ConvertToKanji(); return;
    case kCut: edit_->CutText(); return;
    case kCopy: edit_->CopyText(); return;
    case kPaste: edit_->PasteText(); return;
    case kKanaMode: strategy->SetKanaMode(true); return;
    case kRomajiMode: strategy->SetKanaMode(false); return;
    default: return;
    }
}

void CTextpadDialog::OnCommand(wxCommandEvent& e) { RunCommand(ids::CommandOf(e.GetId())); }

void CTextpadDialog::OnUpdate(wxUpdateUIEvent& e) {
    const int command = ids::CommandOf(e.GetId());
    e.Enable(IsCommandEnabled(command));
    if (command == kKanaMode || command == kRomajiMode) e.Check(IsCommandChecked(command));
}
