#pragma once
#include <optional>
#include <string>

#include "commands/CommandIds.h"
#include "lang/ToolWindowManager.h"
#include "widgets/ToolbarDialog.h"

class CStrategyEdit;

// The Textpad ("Quillfox TextPad"): a free multi-line pad in the current
// language's script that collects the texts of "Add to Textpad", with a
// toolbar that runs the dictionary tools on the selected text.
class CTextpadDialog : public CToolbarDialog, public CTextpad {
public:
    static constexpr int kEditId = 1181;
    enum {
        kQuery = dictwincmd::kPadQuery, kAnalyze = dictwincmd::kPadAnalyze, kKanjiInfo = dictwincmd::kPadKanjiInfo,
        kSelectKanji = dictwincmd::kPadSelectKanji, kConvertToKanji = dictwincmd::kPadConvertToKanji,
        kAddToTextpad = dictwincmd::kAddToTextpad, kCut = dictwincmd::kPadCut, kCopy = dictwincmd::kPadCopy,
        kPaste = dictwincmd::kPadPaste, kKanaMode = dictwincmd::kPadKanaMode, kRomajiMode = dictwincmd::kPadRomajiMode,
    };

    CTextpadDialog();

    // CTextpad
    void ShowAndFocus() override;
    void AppendLine(const std::string& text) override;
    void ReplaceSelection(const std::string& text) override;
    // The pad's selection: F6, F7 and F8 act on it as the toolbar does.
    wxString GetSelectedText() override;

    CStrategyEdit* GetEdit() const { return edit_; }
    // Takes the general font (after a change of language), its text
    // converted into that font's script. A text the script cannot hold keeps
    // the font it was written in, so that nothing of it is lost.
    void FollowGeneralFont();
    static constexpr const char* kHeldToFontText =
        "The new language's code page cannot hold the text of the Textpad,\n"
        "so the Textpad keeps the font of its text and takes only the\n"
        "characters that font holds.\n"
        "Empty the Textpad to type in the new language.";
    bool IsHeldToFont() const { return heldToFont_; }
    // The box that refuses a text handed to the pad (Add to Textpad) whose
    // character (UTF-8; empty: bytes that are no text) the pad's code page
    // cannot hold.
    static std::string RefusedTextMessage(const std::string& character, int codePage);
    // Whether a toolbar command is enabled now, and its action.
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;
    void RunCommand(int command);

private:
    void OnCommand(wxCommandEvent& e);
    void OnUpdate(wxUpdateUIEvent& e);
    std::string SelectedText() const;
    // What the commands' enabled states take from the selection, read once:
    // one pass of the toolbar's update asks for each command.
    struct SelectionState {
        bool empty = true;
        bool canSearch = false;
        bool canShowKanjiInfo = false;
    };
    SelectionState ReadSelectionState() const;
    bool IsCommandEnabled(int command, const SelectionState& state) const;
    // A text handed over, in the pad's code page; refused with a box.
    std::optional<std::string> TakeHandedOver(const std::string& text);

    void ShowHeldNotice();

    CStrategyEdit* edit_ = nullptr;
    bool heldToFont_ = false;     // the text keeps the font of an earlier language
    bool heldNoticeDue_ = false;  // saying so is still to come
    // The selection's state, kept until the text, the selection, the code
    // pages or the language change: the update passes that run during a
    // search would otherwise read and convert a long selection each time.
    struct SelectionKey {
        unsigned long textVersion = 0;
        std::pair<long, long> ends;
        int padCodePage = 0;
        int toolsCodePage = 0;
        const void* strategy = nullptr;
        bool operator==(const SelectionKey&) const = default;
    };
    SelectionKey CurrentSelectionKey() const;
    unsigned long textVersion_ = 0;  // counts the pad's text changes
    mutable std::optional<std::pair<SelectionKey, SelectionState>> selectionState_;
};
