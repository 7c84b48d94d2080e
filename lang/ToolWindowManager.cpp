/*
 * Implements the windowless tool-window manager and the hand-over of texts between code pages. A
 * scoped object swaps a file-local code page in and restores the one before it on destruction, so
 * nested senders unwind in order, and HandOverCodePage falls back to the general font's code page
 * while none is named. HandedOverText converts from that code page through UTF-8 into the
 * receiver's. The windowless document services show a message and answer false, and the animation
 * helpers only compute rectangles.
 */
#include "lang/ToolWindowManager.h"

#include "lang/AttributeText.h"
#include "lang/CodePage.h"
#include "lang/LanguageTools.h"
#include "platform/Services.h"

namespace {
// Sentinel for no named code page; the general font's code page serves then.
constexpr int kGeneralFontsCodePage = -1;
int handOverCodePage = kGeneralFontsCodePage;
}  // namespace

ScopedHandOverCodePage::ScopedHandOverCodePage(int codePage) : previous_(handOverCodePage) {
    handOverCodePage = codePage;
}
ScopedHandOverCodePage::~ScopedHandOverCodePage() { handOverCodePage = previous_; }

int HandOverCodePage() {
    if (handOverCodePage != kGeneralFontsCodePage) return handOverCodePage;
    return AttributeCodePageOfFont(GetLanguageTools()->GetGeneralFont());
}

std::string JoinedTextPiece(const std::string& text, int codePage) {
    try {
        return AttributeTextToUtf8(text, codePage);
    } catch (const CodePageError&) {
        return "\xEF\xBF\xBD";
    }
}

std::optional<std::string> HandedOverText(const std::string& text, int to, std::string* lost) {
    const int from = HandOverCodePage();
    // Equal code pages after resolution pass the bytes through unchanged, without conversion.
    if (ResolveCodePage(from) == ResolveCodePage(to)) return text;
    std::string utf8, out;
    try {
        utf8 = AttributeTextToUtf8(text, from);
    } catch (const CodePageError&) {
        return std::nullopt;
    }
    if (CanStoreAttributeText(utf8, to, &out)) return out;
    // lost is written only when the target cannot store the text, not when the source bytes fail
    // to convert.
    if (lost) *lost = FirstUnstorableCharacter(utf8, to);
    return std::nullopt;
}

bool CToolWindowManager::AddToSelectedStack(const ScreenRect&) {
    GetUi().MessageBox("This feature is not supported here.", "Not available", ui::OK);
    return false;
}

bool CToolWindowManager::CreateListDocument(const std::vector<CEntry*>&) {
    GetUi().MessageBox("This feature is not supported here.", "Not available", ui::OK);
    return false;
}

bool CToolWindowManager::ChooseFont(FontSpec&, std::string&, void*) { return false; }

template <> ToolWindowManagerRef MakeDefaultService<CToolWindowManager>() {
    auto manager = std::make_shared<CToolWindowManager>();
    manager->Init();
    return manager;
}

std::vector<ScreenRect> AnimationFrames(const ScreenRect& t, const ScreenRect& s) {
    // A move of 25 pixels gives a step of 2, so frame 10 ends 5 pixels short of the target.
    const int dx = (t.left - s.left) / 10;
    const int dy = (t.top - s.top) / 10;
    const int dw = ((t.right - t.left) - (s.right - s.left)) / 10;
    const int dh = ((t.bottom - t.top) - (s.bottom - s.top)) / 10;
    std::vector<ScreenRect> frames;
    for (int i = 0; i <= 10; ++i)
        frames.push_back({s.left + i * dx, s.top + i * dy, s.right + i * dx + i * dw, s.bottom + i * dy + i * dh});
    return frames;
}

ScreenRect AnimationTarget(const ScreenRect& button, int w, int h) {
    if (button.bottom > h || button.right > w) return {w - 10, h - 10, w, h};
    return button;
}

ToolWindowManagerRef GetToolWindowManager() { return ServiceSlot<CToolWindowManager>::Shared(); }
