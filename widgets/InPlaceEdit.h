#pragma once
#include <functional>
#include <optional>
#include <string>

#include "input/gui/StrategyEdit.h"

// An edit placed over a label or a cell to change its text in place: a
// language-aware edit in the font of the text's language (romaji and pinyin
// typing, F5 kanji conversion, F6-F9 and its context menu). Its text is 8-bit
// text in the code page of that font. It grows with its text, ends with the
// text on Enter or when it loses the focus, and ends without a result on
// Escape. It reports once and hides itself; its owner deletes it (at the next
// edit or with itself). A multi-line editor takes a line break from
// Ctrl+Enter and grows by the lines its text wraps into; Enter alone still
// ends it. While the Select Candidate popup converts its text the editor
// stays open.
class CInPlaceEdit : public CStrategyEdit {
public:
    using EndFn = std::function<void(const std::optional<std::string>& result)>;
    CInPlaceEdit(wxWindow* parent, wxWindowID id, const wxRect& rect, const std::string& text, const FontSpec& font,
                 EndFn onEnd, bool multiLine = false);
    // Fits the edit to its text (never below its first width, never past the
    // parent's edges; it never shrinks). The one place of the editor's size.
    void FitToText();
    bool IsEditing() const { return !ended_; }
    // Ends as Enter (commit) or Escape (cancel) would. Commit first asks the
    // commit check: false from it keeps the edit open with the focus (the
    // check has said why), and Commit answers false.
    bool Commit();
    void Cancel();
    // Ends, keeping their texts as shown, the edits in place open in window
    // and its controls (not in windows of their own): a command chosen
    // meanwhile finds them done. An edit whose own menu is open stays: the
    // command is its own.
    static void CommitEditsIn(wxWindow* window);
    void SetCommitCheck(std::function<bool()> check) { commitCheck_ = std::move(check); }
    void ConvertToKanji() override;
    // True while the candidate popup converts the text (focus loss then does
    // not end the edit).
    bool IsConverting() const;

protected:
    void OnImeInput() override { FitToText(); }
    // A paste refused with a box leaves the edit open with its text.
    void ShowPasteRefused(const std::string& message) override;

private:
    void End(const std::optional<std::string>& result);
    EndFn onEnd_;
    std::function<bool()> commitCheck_;
    bool checking_ = false;
    int minWidth_;
    bool multiLine_;
    bool ended_ = false;
    bool fitting_ = false;
    bool ignoreFocusLoss_ = false;
};
