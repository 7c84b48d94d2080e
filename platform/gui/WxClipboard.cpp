#include <sstream>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "platform/gui/ToolkitCall.h"
#include "platform/gui/WxPlatform.h"

namespace {
// The private format of entry records: the record bytes followed by a NUL.
const wxDataFormat& EntryFormat() {
    static wxDataFormat f("application/x-lexavine-entries");
    return f;
}
// The code pages of the records' four attribute texts: four decimal numbers.
const wxDataFormat& CodePagesFormat() {
    static wxDataFormat f("application/x-lexavine-entry-codepages");
    return f;
}
const wxDataFormat& HtmlFormat() {
    static wxDataFormat f(wxDF_HTML);
    return f;
}

class ClipboardLock {
public:
    ClipboardLock() : open_(wxTheClipboard->Open()) {}
    ~ClipboardLock() { if (open_) wxTheClipboard->Close(); }
    explicit operator bool() const { return open_; }
private:
    bool open_;
};

// The formats last known to be on the clipboard. Asking the clipboard's owner
// and waiting for the answer runs a loop that holds back every other event
// (a native dialog shown at that moment draws nothing and takes no keys, and
// may never get them); so the formats are asked for without waiting, each
// time the clipboard changes owner, and the answer arrives as an event.
class ClipboardWatch : public wxEvtHandler {
public:
    static ClipboardWatch& Get() {
        // Never destroyed: the toolkit may still report after the program's
        // objects are gone.
        static ClipboardWatch* watch = new ClipboardWatch;
        return *watch;
    }
    const ClipboardFormats& Known() const { return known_; }
    void Written(const ClipboardFormats& formats) { known_ = formats; }

private:
    ClipboardWatch() {
        Bind(wxEVT_CLIPBOARD_CHANGED, &ClipboardWatch::OnFormats, this);
        WatchOwner();
        Ask();
    }
    // Asks for the formats; a question asked while one is on its way is
    // asked again when the first answer arrives (the owner may have changed
    // in between).
    void Ask() {
        if (!wxTheApp || !wxTheClipboard) return;
        if (asking_) {
            again_ = true;
            return;
        }
        asking_ = true;  // the answer may come before the call returns
        if (!wxTheClipboard->IsSupportedAsync(this)) asking_ = false;
    }
    void OnFormats(wxClipboardEvent& e) {
        asking_ = false;
        // An answer about an owner before the last change tells nothing.
        if (again_) {
            again_ = false;
            Ask();
            return;
        }
        known_.text = e.SupportsFormat(wxDF_UNICODETEXT) || e.SupportsFormat(wxDF_TEXT);
        known_.entryRecords = e.SupportsFormat(EntryFormat());
        known_.html = e.SupportsFormat(HtmlFormat());
    }
    // Another program's formats are unknown until it answers (it may never
    // do): nothing is pasted from it before. This program's own writes are
    // known at once (Written).
    void OwnerChanged() {
        if (!OwnedHere()) known_ = ClipboardFormats();
        Ask();
    }
    // Whether a window of this program owns the clipboard now. The toolkit
    // knows another program's window too once it told of it, as a foreign
    // window.
    bool OwnedHere() const {
        using SelectionOwner = void* (*)(void*);
        using WindowType = int (*)(void*);
        static auto owner = FindToolkitFunction<SelectionOwner>("gdk_selection_owner_get");
        static auto type = FindToolkitFunction<WindowType>("gdk_window_get_window_type");
        const int kForeignWindow = 4;  // GDK_WINDOW_FOREIGN
        void* window = owner && type && clipboardAtom_ ? owner(clipboardAtom_) : nullptr;
        return window && type(window) != kForeignWindow;
    }
    // The toolkit tells of every new owner of the clipboard, this program's
    // own writes included.
    void WatchOwner() {
        using GetClipboard = void* (*)(void*);
        using InternAtom = void* (*)(const char*, int);
        using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
        auto get = FindToolkitFunction<GetClipboard>("gtk_clipboard_get");
        auto intern = FindToolkitFunction<InternAtom>("gdk_atom_intern");
        auto connect = FindToolkitFunction<Connect>("g_signal_connect_data");
        if (!get || !intern || !connect) return;
        clipboardAtom_ = intern("CLIPBOARD", 0);
        void* clipboard = get(clipboardAtom_);
        if (!clipboard) return;
        using OwnerChange = void (*)(void*, void*, void*);
        OwnerChange changed = [](void*, void*, void* self) { static_cast<ClipboardWatch*>(self)->OwnerChanged(); };
        connect(clipboard, "owner-change", reinterpret_cast<void (*)()>(changed), this, nullptr, 0);
    }

    ClipboardFormats known_;
    void* clipboardAtom_ = nullptr;
    bool asking_ = false;
    bool again_ = false;
};

std::optional<std::string> ReadCustom(const wxDataFormat& fmt, bool stripNul) {
    ClipboardLock lock;
    if (!lock || !wxTheClipboard->IsSupported(fmt)) return std::nullopt;
    wxCustomDataObject obj(fmt);
    if (!wxTheClipboard->GetData(obj)) return std::nullopt;
    std::string bytes(static_cast<const char*>(obj.GetData()), obj.GetSize());
    if (stripNul) {
        size_t nul = bytes.find('\0');
        if (nul != std::string::npos) bytes.resize(nul);
    }
    return bytes;
}
}  // namespace

wxString WxFromU16(const std::u16string& s) {
    return wxString(wxMBConvUTF16LE().cMB2WC(reinterpret_cast<const char*>(s.data()), s.size() * 2, nullptr));
}

std::u16string U16FromWx(const wxString& s) {
    std::u16string out;
    size_t len = 0;
    wxCharBuffer buf = wxMBConvUTF16LE().cWC2MB(s.wc_str(), s.length(), &len);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buf.data());
    for (size_t i = 0; i + 1 < len; i += 2) out.push_back(char16_t(p[i] | (p[i + 1] << 8)));
    return out;
}

bool WxClipboard::Set(const ClipboardData& data) {
    ClipboardLock lock;
    if (!lock) return false;
    auto* composite = new wxDataObjectComposite;
    if (data.entryRecords) {
        auto* obj = new wxCustomDataObject(EntryFormat());
        std::string bytes = *data.entryRecords;
        bytes.push_back('\0');
        obj->SetData(bytes.size(), bytes.data());
        composite->Add(obj, true);
        if (data.entryCodePages) {
            std::string pages;
            for (int cp : *data.entryCodePages) pages += (pages.empty() ? "" : " ") + std::to_string(cp);
            auto* cps = new wxCustomDataObject(CodePagesFormat());
            cps->SetData(pages.size(), pages.data());
            composite->Add(cps);
        }
    }
    if (data.html) {
        auto* obj = new wxCustomDataObject(HtmlFormat());
        obj->SetData(data.html->size(), data.html->data());
        composite->Add(obj, !data.entryRecords);
    }
    if (data.text) composite->Add(new wxTextDataObject(WxFromU16(*data.text)), !data.entryRecords && !data.html);
    bool ok = wxTheClipboard->SetData(composite);
    if (ok) {
        wxTheClipboard->Flush();
        ClipboardWatch::Get().Written({data.text.has_value(), data.entryRecords.has_value(), data.html.has_value()});
    }
    return ok;
}

WxClipboard::WxClipboard() { ClipboardWatch::Get(); }

ClipboardFormats WxClipboard::KnownFormats() const { return ClipboardWatch::Get().Known(); }

bool WxClipboard::HasText() const {
    ClipboardLock lock;
    return lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}
bool WxClipboard::HasEntryRecords() const {
    ClipboardLock lock;
    return lock && wxTheClipboard->IsSupported(EntryFormat());
}
bool WxClipboard::HasHtml() const {
    ClipboardLock lock;
    return lock && wxTheClipboard->IsSupported(HtmlFormat());
}

std::optional<std::u16string> WxClipboard::GetText() const {
    ClipboardLock lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return std::nullopt;
    wxTextDataObject obj;
    if (!wxTheClipboard->GetData(obj)) return std::nullopt;
    return U16FromWx(obj.GetText());
}
std::optional<std::string> WxClipboard::GetEntryRecords() const { return ReadCustom(EntryFormat(), true); }
std::optional<std::array<int, 4>> WxClipboard::GetEntryCodePages() const {
    std::optional<std::string> text = ReadCustom(CodePagesFormat(), true);
    if (!text || text->size() > 64) return std::nullopt;
    std::array<int, 4> pages{};
    std::istringstream in(*text);
    for (int& cp : pages)
        if (!(in >> cp) || cp < 0 || cp > 65535) return std::nullopt;
    return pages;
}
std::optional<std::string> WxClipboard::GetHtml() const { return ReadCustom(HtmlFormat(), false); }
