#pragma once
#include <functional>

#include <wx/bitmap.h>
#include <wx/icon.h>

// The program's own pictures: small drawings (SVG) for the commands of the
// toolbars and menus, and the icons of windows. Each picture is drawn the
// first time it is asked for, at the size asked for, and kept.
namespace pic {
enum Id {
    None = 0,
    // Dictionary tools
    Query, Analyze, KanjiInfo, SelectKanji, SameRadical, Textpad, AddToStack, AutoPaste, OnlyKanji, ShowAll,
    Hiragana, Katakana, Romaji, ConvertToKanji, Setup, Topmost, Common, Uncommon, Dictionary,
    // Common commands
    Copy, Cut, Paste, Print, Save, Undo, Edit, Insert, Remove, Search, FindDuplicates, MoveUp, MoveDown,
    DefinedOrder, Options, QuickInfo, Clear, SelectAll, Rename,
    // Training
    Learn, Test, Match, Shuffle, Skills, Detailed, StartDirectly, StartGradually, Column1, Column2, Column3,
    Known, Unknown, PutBack, Resolve,
    // Window and page icons
    EditWindow, WizardSource, WizardAttributes, WizardPreview, DictionaryWindow, KanjiInfoWindow,
    // The import wizard's group titles (icons 6034 and 6035)
    WizardTokens, WizardMapping,
    KanjiSelectionWindow, TextpadWindow,
    // The training windows (icons 143 Test, 144 Learn, 171 Match) and the
    // Test and Learn options pages (icon 6026)
    TestWindow, LearnWindow, MatchWindow, AppearancePage,
    Count
};

// The picture at size x size pixels (16 for toolbars and menus); an invalid
// bitmap for None.
wxBitmap Bitmap(Id id, int size = 16);
// The picture as a window icon.
wxIcon Icon(Id id, int size = 32);
}  // namespace pic

// The toolbar resources whose pictures the windows and their context menus
// show (the menus name a toolbar; an item shows the picture of its command
// there).
namespace toolbar {
constexpr int kLessonMenu = 115;      // lesson button menu, file menu (program command numbers)
constexpr int kStack = 146;           // selected stacks (program command numbers)
constexpr int kLevels = 144;
constexpr int kMain = 128;
constexpr int kMainOther = 165;      // the main window's fourth toolbar
constexpr int kEditor = 105;          // the language-aware edit and the Textpad
constexpr int kEditEntries = 152;     // the Edit dialog
constexpr int kEditEntriesOther = 226; // the Edit dialog's other bar, same commands
constexpr int kKanjiInfo = 159;
constexpr int kKanjiSelection = 161;
constexpr int kDictionary = 163;      // the dictionary window (both bars)
constexpr int kTrainingMenu = 199;    // the Learn slot menu, the Match column menu
constexpr int kLearn = 223;
constexpr int kTest = 224;
constexpr int kMatch = 225;
}  // namespace toolbar

// The picture of a command on a toolbar resource; None when the command has
// none there.
pic::Id ToolbarPictureId(int toolbarId, int command);
// The same as a bitmap (invalid when none).
wxBitmap ToolbarPicture(int toolbarId, int command, int size = 16);

// Menus show their items' pictures. GTK hides pictures in menus unless the
// desktop asks for them; the program's menus rely on them, so the setting
// is switched on for this process (no effect elsewhere).
void ShowPicturesInMenus();

// Gives the items of a built menu (and its submenus) whose command has a
// picture on the toolbar that picture; commandOf turns an item's window id
// into its command number. Check items keep their mark.
class wxMenu;
void ShowToolbarPictures(wxMenu& menu, int toolbarId, const std::function<int(int windowId)>& commandOf);
