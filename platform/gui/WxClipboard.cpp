#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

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
// Ends the reads on their way with what they got: their owner is gone, and
// what they would still get comes from the next one.
void EndPendingReads();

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
        EndPendingReads();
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

// A read of the clipboard on its way: the toolkit's answers for each format
// asked for, and the deadline after which the rest counts as absent. The
// count of answers to come includes one for Read itself, so no answer that
// comes inside a request ends the read before all are asked.
struct ClipboardRead {
    ClipboardData data;
    std::function<void(const ClipboardData&)> done;
    int waiting = 0;  // answers still to come
    // The code pages of the entry records were asked for and neither came
    // nor were refused yet.
    bool codePagesAwaited = false;
    bool finished = false;

    // Hands what arrived to the reader, once, from the event loop (a toolkit
    // answer may come inside the request itself, or inside the toolkit's
    // handling of the owner's events, where a reader's box must not run).
    void Finish() {
        if (finished) return;
        finished = true;
        // Records whose code pages did not come in time are not taken as
        // records of no named code pages (their texts would be pasted
        // unconverted): none came.
        if (codePagesAwaited) {
            data.entryRecords.reset();
            data.entryCodePages.reset();
        }
        auto call = std::move(done);
        ClipboardData got = std::move(data);
        if (wxTheApp) wxTheApp->CallAfter([call, got] { call(got); });
        else call(got);
    }
    void Answered() {
        if (--waiting <= 0) Finish();
    }
};

// What one toolkit request answers: which format of which read. Lives until
// the toolkit's answer, which comes at the latest when the toolkit gives up
// on the owner (long after the read finished).
struct ClipboardAnswer {
    std::shared_ptr<ClipboardRead> read;
    // Latin1Text: the text of an owner that refused it as UTF-8 (an older
    // program that offers only Latin-1 text).
    enum Kind { Text, Latin1Text, Records, CodePages, Html } kind;
};

// The toolkit's functions of the asynchronous requests.
struct ClipboardRequests {
    using GetClipboard = void* (*)(void*);
    using InternAtom = void* (*)(const char*, int);
    using ContentsReceived = void (*)(void*, void*, void*);
    using RequestContents = void (*)(void*, void*, ContentsReceived, void*);
    using DataLength = int (*)(const void*);
    using DataBytes = const unsigned char* (*)(const void*);
    using TimeoutAdd = unsigned (*)(unsigned, int (*)(void*), void*);

    GetClipboard get = FindToolkitFunction<GetClipboard>("gtk_clipboard_get");
    InternAtom intern = FindToolkitFunction<InternAtom>("gdk_atom_intern");
    RequestContents requestContents = FindToolkitFunction<RequestContents>("gtk_clipboard_request_contents");
    DataLength length = FindToolkitFunction<DataLength>("gtk_selection_data_get_length");
    DataBytes bytes = FindToolkitFunction<DataBytes>("gtk_selection_data_get_data");
    TimeoutAdd timeout = FindToolkitFunction<TimeoutAdd>("g_timeout_add");

    static const ClipboardRequests& Get() {
        static const ClipboardRequests requests;
        return requests;
    }
    bool Usable() const { return get && intern && requestContents && length && bytes && timeout; }
    void* Clipboard() const { return get(intern("CLIPBOARD", 0)); }
};

std::optional<std::array<int, 4>> ParseCodePages(const std::string& text) {
    if (text.size() > 64) return std::nullopt;
    std::array<int, 4> pages{};
    std::istringstream in(text);
    for (int& cp : pages)
        if (!(in >> cp) || cp < 0 || cp > 65535) return std::nullopt;
    return pages;
}

void ContentsReceived(void*, void* selection, void* data) {
    std::unique_ptr<ClipboardAnswer> answer(static_cast<ClipboardAnswer*>(data));
    ClipboardRead& read = *answer->read;
    if (read.finished) return;
    const ClipboardRequests& gtk = ClipboardRequests::Get();
    const int size = selection ? gtk.length(selection) : -1;
    const unsigned char* p = selection ? gtk.bytes(selection) : nullptr;
    if (answer->kind == ClipboardAnswer::CodePages) read.codePagesAwaited = false;
    if (answer->kind == ClipboardAnswer::Text && (size < 0 || !p)) {
        // Refused as UTF-8: an older owner may hold it as Latin-1 text
        // (its formats said text, maybe only that one). Asked within the
        // same deadline; a new owner meanwhile ends the read.
        if (void* clipboard = gtk.Clipboard()) {
            gtk.requestContents(clipboard, gtk.intern("STRING", 0), ContentsReceived,
                                new ClipboardAnswer{answer->read, ClipboardAnswer::Latin1Text});
            return;  // the answer of that request counts for this one
        }
    }
    if (size >= 0 && p) {
        std::string bytes(reinterpret_cast<const char*>(p), size_t(size));
        if (answer->kind != ClipboardAnswer::Html) {
            // Text and the program's own formats end at a NUL.
            const size_t nul = bytes.find('\0');
            if (nul != std::string::npos) bytes.resize(nul);
        }
        switch (answer->kind) {
        case ClipboardAnswer::Text: read.data.text = U16FromWx(wxString::FromUTF8(bytes.data(), bytes.size())); break;
        case ClipboardAnswer::Latin1Text:
            read.data.text.emplace();
            for (unsigned char c : bytes) read.data.text->push_back(char16_t(c));
            break;
        case ClipboardAnswer::Records: read.data.entryRecords = std::move(bytes); break;
        case ClipboardAnswer::CodePages: read.data.entryCodePages = ParseCodePages(bytes); break;
        case ClipboardAnswer::Html: read.data.html = std::move(bytes); break;
        }
    }
    read.Answered();
}

std::vector<std::weak_ptr<ClipboardRead>>& PendingReads() {
    static auto* reads = new std::vector<std::weak_ptr<ClipboardRead>>;
    return *reads;
}

void EndPendingReads() {
    std::vector<std::weak_ptr<ClipboardRead>> reads;
    reads.swap(PendingReads());
    for (const auto& r : reads)
        if (std::shared_ptr<ClipboardRead> read = r.lock()) read->Finish();
}

int ReadDeadline(void* data) {
    std::unique_ptr<std::shared_ptr<ClipboardRead>> read(static_cast<std::shared_ptr<ClipboardRead>*>(data));
    if (!(*read)->finished) (*read)->data.unanswered = true;
    (*read)->Finish();
    return 0;  // once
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
    // Reads asked of the last owner end: what they would still get is this.
    EndPendingReads();
    bool ok = wxTheClipboard->SetData(composite);
    if (ok) {
        wxTheClipboard->Flush();
        ClipboardWatch::Get().Written({data.text.has_value(), data.entryRecords.has_value(), data.html.has_value()});
    }
    return ok;
}

WxClipboard::WxClipboard() { ClipboardWatch::Get(); }

ClipboardFormats WxClipboard::KnownFormats() const { return ClipboardWatch::Get().Known(); }

void WxClipboard::Read(const ClipboardFormats& wanted, std::function<void(const ClipboardData&)> done) {
    auto read = std::make_shared<ClipboardRead>();
    read->done = std::move(done);
    const ClipboardRequests& gtk = ClipboardRequests::Get();
    void* clipboard = gtk.Usable() ? gtk.Clipboard() : nullptr;
    if (!clipboard) {
        read->Finish();  // nothing can be asked: an empty clipboard
        return;
    }
    // Every request is counted before the first is made: an answer may come
    // inside its request (this program owns the clipboard).
    struct Request {
        ClipboardAnswer::Kind kind;
        const wxDataFormat* format;
    };
    // Text as UTF-8; an owner that refuses it is asked for Latin-1 text
    // (ContentsReceived), within the same deadline.
    static const wxDataFormat utf8Text(wxDF_UNICODETEXT);
    std::vector<Request> contents;
    if (wanted.text) contents.push_back({ClipboardAnswer::Text, &utf8Text});
    if (wanted.entryRecords) {
        contents.push_back({ClipboardAnswer::Records, &EntryFormat()});
        contents.push_back({ClipboardAnswer::CodePages, &CodePagesFormat()});
        read->codePagesAwaited = true;
    }
    if (wanted.html) contents.push_back({ClipboardAnswer::Html, &HtmlFormat()});
    read->waiting = int(contents.size()) + 1;
    for (const Request& r : contents)
        gtk.requestContents(clipboard, gtk.intern(r.format->GetId().utf8_str(), 0), ContentsReceived,
                            new ClipboardAnswer{read, r.kind});
    gtk.timeout(kReadLimitMs, ReadDeadline, new std::shared_ptr<ClipboardRead>(read));
    // All asked. The toolkit answers inside the request when a window of
    // this program owns the clipboard: that read is over at once, and its
    // data is handed over before Read returns, as from memory.
    if (--read->waiting > 0) {
        auto& pending = PendingReads();
        pending.erase(std::remove_if(pending.begin(), pending.end(), [](const auto& r) { return r.expired(); }),
                      pending.end());
        pending.push_back(read);
        return;
    }
    read->finished = true;
    auto call = std::move(read->done);
    call(read->data);
}
