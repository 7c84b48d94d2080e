#include "dicttools/Textpad.h"

#include <wx/sizer.h>

#include "platform/gui/WxFocus.h"
#include "widgets/Ids.h"
#include "widgets/Pictures.h"
#include "commands/CommandTable.h"
#include "input/gui/StrategyEdit.h"
#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageStrategy.h"
#include "lang/LanguageTools.h"
#include "lang/ToolWindowManager.h"
#include "lang/gui/AttributeTextWx.h"
#include "platform/Services.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The toolbar (0: a separator) and which of its tools are check tools.
struct PadTool {
    int command;
    bool check;
};
const PadTool kTools[] = {
    {CTextpadDialog::kQuery, false},
    {CTextpadDialog::kAnalyze, false},
    {CTextpadDialog::kSelectKanji, false},
    {CTextpadDialog::kKanjiInfo, false},
    {CTextpadDialog::kConvertToKanji, false},
    {CTextpadDialog::kAddToTextpad, false},
    {0, false},
    {CTextpadDialog::kCut, false},
    {CTextpadDialog::kCopy, false},
    {CTextpadDialog::kPaste, false},
    {0, false},
    {CTextpadDialog::kKanaMode, true},
    {CTextpadDialog::kRomajiMode, true},
};

}  // namespace

CTextpadDialog::CTextpadDialog() {
    Create(nullptr, wxID_ANY, "Quillfox TextPad",
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT);
    SetIcon(pic::Icon(pic::TextpadWindow));
    std::vector<DialogTool> tools;
    for (const PadTool& t : kTools) {
        DialogTool d;
        if (t.command) {
            d.id = ids::WxId(t.command);
            d.bitmap = ToolbarPicture(toolbar::kEditor, t.command);
            d.tooltip = cmd::StatusText(t.command);
            d.check = t.check;
        }
        tools.push_back(d);
    }
    SetToolbarButtons(tools);
    edit_ = new CStrategyEdit(this, kEditId, 0, es::kMultiLine | es::kWantReturn | es::kBorder, wxDefaultPosition,
                              wxSize(400, 200));
    edit_->SetMinSize(wxSize(400, 200));
    // The general font, which also gives the pad the typing of the language.
    edit_->SetFont(GetLanguageTools()->GetGeneralFont());
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        ++textVersion_;
        e.Skip();
    });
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
    // A pad kept on the old font says so when it shows, and takes the
    // current language's font once its text allows it.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown() && heldNoticeDue_) CallAfter([this] { ShowHeldNotice(); });
    });
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        if (heldToFont_ && edit_->GetText().empty()) CallAfter([this] {
            if (heldToFont_ && edit_->GetText().empty()) FollowGeneralFont();
        });
    });
    // F9 in the pad is its field's own key: the pad's selection is put over
    // itself (its text stays as it is), never appended as a line.
    Unbind(wxEVT_MENU, &CCommonDialogBase::OnAddToTextpad, this, CCommonDialogBase::kAddToTextpad);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ScopedHandOverCodePage handOver(edit_->GetCodePage());
        ReplaceSelection(SelectedText());
    }, CCommonDialogBase::kAddToTextpad);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers())
            Hide();
        else
            e.Skip();
    });
}

void CTextpadDialog::ShowAndFocus() {
    wxTopLevelWindow* from = ActiveTopLevel();
    Show();
    focus::Raise(this);
    edit_->SetFocus();
    TakeKeysFrom(from);
}

void CTextpadDialog::FollowGeneralFont() {
    const FontSpec font = GetLanguageTools()->GetGeneralFont();
    const std::string text = edit_->GetText();
    const int from = edit_->GetCodePage(), to = AttributeCodePageOfFont(font);
    std::string converted = text;
    if (from != to && !CanStoreAttributeText(AttributeTextForDisplay(text, from), to, &converted)) {
        // The text keeps its font, so that nothing of it is lost; the keys
        // type as the new language does where that font can show them (no
        // kana or pinyin typing of the old language), and the pad says so
        // at each such change. Emptied, the pad takes the new font.
        heldToFont_ = true;
        edit_->SetPlainTyping(true);
        heldNoticeDue_ = true;
        if (IsShown()) CallAfter([this] { ShowHeldNotice(); });
        return;
    }
    heldToFont_ = false;
    heldNoticeDue_ = false;
    edit_->SetPlainTyping(false);
    // The caret and the selection stay on their characters.
    edit_->SetFont(font, converted);
}

void CTextpadDialog::ShowHeldNotice() {
    if (!heldNoticeDue_) return;
    heldNoticeDue_ = false;
    // The box belongs to the pad, which stays in front after it.
    ScopedBoxOwner owner(this);
    GetUi().MessageBox(kHeldToFontText, "Quillfox TextPad", ui::OK, ui::Information);
}

std::optional<std::string> CTextpadDialog::TakeHandedOver(const std::string& text) {
    // The pad's code page may be another than the sender's (a text held to
    // the font of an earlier language, a field of another language).
    std::string lost;
    std::optional<std::string> own = HandedOverText(text, edit_->GetCodePage(), &lost);
    if (!own) {
        ScopedBoxOwner owner(this);
        GetUi().MessageBox(RefusedTextMessage(lost, edit_->GetCodePage()), "Quillfox TextPad", ui::OK, ui::Warning);
    }
    return own;
}

std::string CTextpadDialog::RefusedTextMessage(const std::string& character, int codePage) {
    return "The Textpad keeps its text in code page " + std::to_string(ResolveCodePage(codePage)) +
           (character.empty() ? std::string(", which cannot hold the text.")
                              : ", which cannot hold \"" + character + "\".") +
           "\nNothing was added to the Textpad.";
}

void CTextpadDialog::AppendLine(const std::string& text) {
    if (std::optional<std::string> own = TakeHandedOver(text)) edit_->SetText(edit_->GetText() + *own + "\r\n");
}

void CTextpadDialog::ReplaceSelection(const std::string& text) {
    if (std::optional<std::string> own = TakeHandedOver(text)) edit_->ReplaceSel(*own);
    ShowAndFocus();
}

std::string CTextpadDialog::SelectedText() const { return edit_->GetSelText(); }

wxString CTextpadDialog::GetSelectedText() { return AttributeTextToWx(SelectedText(), edit_->GetCodePage()); }

CTextpadDialog::SelectionKey CTextpadDialog::CurrentSelectionKey() const {
    SelectionKey key;
    key.textVersion = textVersion_;
    key.ends = edit_->SelectionEnds();
    key.padCodePage = edit_->GetCodePage();
    key.toolsCodePage = AttributeCodePageOfFont(GetLanguageTools()->GetGeneralFont());
    key.strategy = GetLanguageTools()->GetLanguageStrategy().get();
    return key;
}

CTextpadDialog::SelectionState CTextpadDialog::ReadSelectionState() const {
    const SelectionKey key = CurrentSelectionKey();
    if (selectionState_ && selectionState_->first == key) return selectionState_->second;
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    SelectionState state;
    // The selection is in the pad's code page, which a text held to the font
    // of an earlier language keeps; the strategy judges it as the tools will
    // take it. A selection the tools cannot take is none for them.
    std::string forTools;
    {
        const std::string sel = SelectedText();
        state.empty = sel.empty();
        ScopedHandOverCodePage handOver(edit_->GetCodePage());
        forTools = HandedOverText(sel, AttributeCodePageOfFont(GetLanguageTools()->GetGeneralFont()))
                       .value_or(std::string());
    }
    state.canSearch = strategy->CanSearchDictionary(forTools, nullptr);
    state.canShowKanjiInfo = strategy->CanShowKanjiInfo(forTools, nullptr);
    selectionState_.emplace(key, state);
    return state;
}

bool CTextpadDialog::IsCommandEnabled(int command) const { return IsCommandEnabled(command, ReadSelectionState()); }

bool CTextpadDialog::IsCommandEnabled(int command, const SelectionState& state) const {
    auto strategy = GetLanguageTools()->GetLanguageStrategy();
    switch (command) {
    case kQuery:
    case kAnalyze:
    case kSelectKanji: return state.canSearch;
    case kKanjiInfo: return state.canShowKanjiInfo;
    case kConvertToKanji: return edit_->IsShiftJisFont();
    case kAddToTextpad: return false;
    case kCut:
    case kCopy: return !state.empty;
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
    // The selection is in the pad's code page, which a text held to the font
    // of an earlier language keeps: the tools take it into theirs.
    ScopedHandOverCodePage handOver(edit_->GetCodePage());
    switch (command) {
    case kQuery: strategy->QueryDictionary(sel, false); return;
    case kAnalyze: strategy->QueryDictionary(sel, true); return;
    case kSelectKanji: strategy->SelectKanji(sel); return;
    case kKanjiInfo: strategy->ShowKanjiInfo(sel, 0); return;
    case kConvertToKanji: edit_->ConvertToKanji(); return;
    case kCut: edit_->Cut(); return;
    case kCopy: edit_->Copy(); return;
    case kPaste: edit_->Paste(); return;
    case kKanaMode: strategy->SetKanaMode(true); return;
    case kRomajiMode: strategy->SetKanaMode(false); return;
    default: return;
    }
}

void CTextpadDialog::OnCommand(wxCommandEvent& e) { RunCommand(ids::CommandOf(e.GetId())); }

void CTextpadDialog::OnUpdate(wxUpdateUIEvent& e) {
    const int command = ids::CommandOf(e.GetId());
    e.Enable(IsCommandEnabled(command, ReadSelectionState()));
    if (command == kKanaMode || command == kRomajiMode) e.Check(IsCommandChecked(command));
}
