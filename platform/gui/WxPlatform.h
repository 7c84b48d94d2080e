#pragma once
#include <memory>
#include <string>

#include <wx/font.h>
#include <wx/string.h>

#include "platform/Clipboard.h"
#include "platform/FontSpec.h"
#include "platform/Profile.h"
#include "platform/ProfileFile.h"
#include "platform/Ui.h"

class wxWindow;

// The settings store of the desktop: the settings file (platform/ProfileFile.h)
// in the user's XDG config folder (~/.config/Lexavine/...), or the file named
// by $MEMORA_CONFIG. The folder is made when missing. A value set reaches the
// file at once: the changes of one event-loop step are written together
// right after it.
class WxProfile : public FileProfile {
public:
    explicit WxProfile(const std::string& path = std::string());

protected:
    void OnChanged() override;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool writePending_ = false;
};

// The path the settings store uses: $MEMORA_CONFIG when set, else the XDG one.
std::string DefaultProfilePath();

class WxUi : public IUi {
public:
    WxUi();
    ~WxUi() override;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override;
    FileDialogResult FileDialog(const FileDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool IsCtrlDown() const override;
    bool IsShiftDown() const override;
    void Beep() override;

private:
    // Remembers the window the desktop activated last.
    class ActivationWatch;
    std::unique_ptr<ActivationWatch> watch_;
    int ShowMessageBox(wxWindow* owner, const std::string& text, const std::string& caption, int buttons, int icon);
};

// The window that owns the message boxes shown while an object of this class
// lives (a tool window asking its own question); without one a box belongs
// to the program's main window. Scopes nest.
class ScopedBoxOwner {
public:
    explicit ScopedBoxOwner(wxWindow* owner);
    ~ScopedBoxOwner();
    ScopedBoxOwner(const ScopedBoxOwner&) = delete;
    ScopedBoxOwner& operator=(const ScopedBoxOwner&) = delete;
    static wxWindow* Current();

private:
    wxWindow* previous_;
};

// The window a dialog or box opened without a parent of its own is shown
// over: parent's window when given, else the window of the current box
// owner, else the window the user works in (the one holding the focus),
// else the main window. The window manager raises a dialog's parent with
// it, so a dialog parented to the main window would bury the tool window
// the user opened it from.
wxWindow* DialogParent(wxWindow* parent = nullptr);

// Marks a top-level window not yet shown as a tool window for the window
// manager (a utility window: a title with no minimise button; a window of
// fixed size gets no maximise button either). wx does so for frames only.
void MarkAsToolWindow(wxWindow& topLevel);

// Marks a top-level window not yet shown as a tip for the window manager:
// it frames it as a tooltip (no title bar, no buttons) and never gives it
// the focus, neither when it shows nor on a click.
void MarkAsTipWindow(wxWindow& topLevel);

// Translates a "desc|pattern|..." list into wx's wildcard form.
wxString ToWxWildcard(const std::string& filter);

class WxClipboard : public IClipboard {
public:
    // Starts following the clipboard's formats (KnownFormats).
    WxClipboard();
    bool Set(const ClipboardData& data) override;
    ClipboardFormats KnownFormats() const override;
    // Asks the owner without the toolkit's own wait (which holds back every
    // other event until the owner answers, or for half a minute when it
    // never does): the answers arrive as events, and a deadline ends the
    // read.
    void Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) override;
    // How long a read waits for the owner's answers.
    static constexpr int kReadLimitMs = 1000;
};

// UTF-8 <-> wxString helpers for the GUI layer.
inline wxString Wx(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str(), utf8.size()); }
inline std::string Utf8(const wxString& s) { auto b = s.utf8_str(); return std::string(b.data(), b.length()); }
// A path's bytes as a toolkit string and back: a byte that is not UTF-8
// travels as a private-use character of its own, so that the path comes back
// byte for byte (a file named in another encoding opens and saves).
wxString WxPath(const std::string& bytes);
std::string PathBytes(const wxString& path);
wxString WxFromU16(const std::u16string& s);
std::u16string U16FromWx(const wxString& s);

// Makes a real font from a stored font. A face that is not installed is
// replaced by an installed face that covers the character set, so CJK text
// never draws as empty boxes.
wxFont MakeFont(const FontSpec& spec, double scale = 1.0);
// The dark pixels of a text drawn black on white in a bitmap of the size:
// whether a face really draws some characters (some list glyphs they draw
// blank).
int InkOfText(const wxFont& font, const wxString& text, const wxSize& size);
// font.SetPixelSize(pixels), remembered per font and size: the toolkit
// finds the point size by measuring the font at several sizes, and every
// measurement looks the font up anew (a fresh font map and a thread of its
// own each time here). The same font and pixel size give the same point size,
// so each pair is measured once.
void SetFontPixelSize(wxFont& font, const wxSize& pixels);

// The installed face used in place of a face name for a character set.
wxString ResolveFaceName(const std::string& face, int charset);

// Installs WxProfile, WxUi and WxClipboard as the platform services.
void InstallWxPlatform();
