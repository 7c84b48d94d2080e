#include <sstream>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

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
    if (ok) wxTheClipboard->Flush();
    return ok;
}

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
