#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

// The tool-window manager: the one owner of the dictionary tool windows and
// the way the language tools and strategies reach them. This core form
// answers without windows: showing, pasting and updating do nothing, the
// language choice answers false, and the document services report that they
// are not available. The GUI installs a manager with windows (the
// document-side host) with InstallService<CToolWindowManager>; callers only
// ever use the interface below.

class CEntry;

// Tool numbers.
enum ToolWindowType { ListCreator = 0, KanjiInfo = 1, KanjiSelection = 2, Textpad = 3 };

// A rectangle in screen coordinates (right and bottom exclusive).
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The frames of the rectangle that flies from a tool window to the stack
// button that received its entries: 11 frames, each moved and resized by a
// tenth of the difference (truncated toward zero), so the last one may stop
// up to 9 pixels short of the target.
std::vector<ScreenRect> AnimationFrames(const ScreenRect& target, const ScreenRect& source);
// The target of that animation: the button's rectangle, or the 10 x 10 square
// at the bottom-right corner of the usable screen when the button reaches
// past it (width W, height H).
ScreenRect AnimationTarget(const ScreenRect& button, int screenWidth, int screenHeight);

// The code page of the texts handed to the tool windows (a query, the kanji
// of a text, a line for the Textpad). A text is in the general font's code
// page unless its sender names another for the time of the hand-over: a
// language-aware field whose font is of another language, the kanji windows
// (Shift-JIS). The receiving window converts the text into its own code
// page, or does not take it when that code page cannot hold it.
class ScopedHandOverCodePage {
public:
    explicit ScopedHandOverCodePage(int codePage);
    ~ScopedHandOverCodePage();
    ScopedHandOverCodePage(const ScopedHandOverCodePage&) = delete;
    ScopedHandOverCodePage& operator=(const ScopedHandOverCodePage&) = delete;

private:
    int previous_;
};
// The code page of a text handed over now.
int HandOverCodePage();
// A text made of pieces in several code pages (the panes of a training
// window, the cells of a row of entries) goes over as one text in UTF-8:
// each piece is converted from its own code page, and the sender names
// kJoinedTextCodePage for the hand-over. The receiving window takes it into
// its own code page like any other text, or does not take it.
constexpr int kJoinedTextCodePage = 65001;
// A piece of such a text (bytes in codePage) in UTF-8. A code page that
// cannot be opened gives U+FFFD, which no receiving code page holds.
std::string JoinedTextPiece(const std::string& text, int codePage);
// A text handed over, in code page `to`; nullopt when `to` cannot hold it
// (or it holds bytes that are no text of its own code page). *lost (when
// given) then receives the first character `to` cannot hold, as UTF-8.
std::optional<std::string> HandedOverText(const std::string& text, int to, std::string* lost = nullptr);

// What the language tools need of the text pad window.
class CTextpad {
public:
    virtual ~CTextpad() = default;
    // Shows the window and gives it the focus.
    virtual void ShowAndFocus() = 0;
    // Appends the text (handed over, see HandedOverText) followed by "\r\n".
    virtual void AppendLine(const std::string& text) = 0;
    // Replaces the selection with the text (handed over), shows the window
    // and focuses it.
    virtual void ReplaceSelection(const std::string& text) = 0;
};

// What the kanji windows ask of each other: the kanji information window
// takes a kanji from the selection window, the selection window a radical
// from the information window and the radical chart. Texts are Shift-JIS;
// a KANJIDIC line is EUC-JP.
class CKanjiInfoTool {
public:
    virtual ~CKanjiInfoTool() = default;
    // Adds the line's kanji to the list (select: and shows it); its row.
    virtual int AddKanji(const std::string& kanjidicLine, bool select) = 0;
};
class CKanjiSelectionTool {
public:
    virtual ~CKanjiSelectionTool() = default;
    virtual void SetRadicalRestriction(bool on) = 0;
    // Sets the radical field to the number (no search).
    virtual void SetRadical(const std::string& number) = 0;
    // Puts the text (up to its first line end) into the query and searches.
    virtual void Query(const std::string& text, bool wholeWord) = 0;
};

class CToolWindowManager {
public:
    CToolWindowManager() = default;
    virtual ~CToolWindowManager() = default;
    CToolWindowManager(const CToolWindowManager&) = delete;
    CToolWindowManager& operator=(const CToolWindowManager&) = delete;

    // Called once when the manager is installed.
    virtual void Init() {}

    // Document services. The plain manager shows "This feature is not
    // supported here." (caption "Not available") and answers false.
    // The caller has put the entries on the clipboard as entry records;
    // source is its window's rectangle, where the animation starts.
    virtual bool AddToSelectedStack(const ScreenRect& source = ScreenRect());
    // Makes a new document holding the entries, after telling the user so.
    // On success the document owns the entries; on false the caller keeps
    // them. The plain manager says it is not available and answers false.
    virtual bool CreateListDocument(const std::vector<CEntry*>& entries);
    // The language choice: font and name in and out (a non-empty name asks
    // for that language). The plain manager answers false and changes nothing.
    virtual bool ChooseFont(FontSpec& font, std::string& name, void* parent);

    // Tools by number; numbers outside 0..3 name no tool.
    virtual void ShowTool(int tool, bool show) {}
    virtual bool IsToolVisible(int tool) const { return false; }
    virtual bool HasTool(int tool) const { return false; }
    virtual void ToggleTool(int tool) {}

    // The dictionary window with a query (an analysing one when analyze).
    virtual void ShowListCreator(const std::string& text, bool analyze) {}
    // The kanji information window showing the kanji of text, index selected
    // (-1 selects none).
    virtual void ShowKanjiInfo(const std::string& text, int index) {}
    virtual void ClearKanjiInfo() {}
    // The kanji selection window, queried with text when it is not empty.
    virtual void ShowKanjiSelection(const std::string& text) {}
    // The kanji windows, created (hidden) on first request; null in the
    // plain manager.
    virtual CKanjiInfoTool* GetKanjiInfo() { return nullptr; }
    virtual CKanjiSelectionTool* GetKanjiSelection() { return nullptr; }
    // The text pad, created on first use; null while there is no window.
    virtual CTextpad* GetTextpad() { return nullptr; }
    // Show the window, bring it to the front and let it take the clipboard text.
    virtual void PasteToListCreator() {}
    virtual void PasteToKanjiInfo() {}
    virtual void PasteToKanjiSelection() {}
    // Idle update of the tool windows' command states.
    virtual void UpdateToolControls() {}
    // The dictionary-files dialog, run modally with the given dictionary
    // selected when it opens.
    virtual void RunDictionarySetup(void* parent, const std::string& dictionaryTitle) {}
};

using ToolWindowManagerRef = std::shared_ptr<CToolWindowManager>;

// The installed manager; makes, installs and initialises a plain one when
// none is installed. Never null. Hold the returned reference only for the
// call at hand: a later installation replaces the manager.
ToolWindowManagerRef GetToolWindowManager();
// The default: the manager without windows above, initialised.
template <> ToolWindowManagerRef MakeDefaultService<CToolWindowManager>();
// Installs the manager (calling nothing on it), as
// InstallService<CToolWindowManager> does; the one installed before is
// released. Installing the installed manager changes nothing.
inline void SetToolWindowManager(ToolWindowManagerRef manager) { InstallService<CToolWindowManager>(std::move(manager)); }
// Releases the installed manager; the default serves afterwards.
inline void ReleaseToolWindowManager() { InstallService<CToolWindowManager>(nullptr); }
