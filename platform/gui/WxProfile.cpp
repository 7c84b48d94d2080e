#include <cstdlib>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "platform/gui/WxPlatform.h"

namespace {
const char* kVendor = "Vantelbrook";
const char* kApp = "Lexavine";

// The file holds UTF-8. Values are byte strings: a value in 8-bit text of a
// code page (a language name taken from a document, for instance) is not
// valid UTF-8, and the file could not hold it. Such a value, or one that
// happens to begin with the marker, is stored as the marker followed by its
// bytes in hex, and read back byte for byte.
const char kBytesMarker[] = "8bit:";

bool IsValidUtf8(const std::string& v) {
    return v.empty() || !wxString::FromUTF8(v.c_str(), v.size()).empty();
}

wxString StoredForm(const std::string& value) {
    if (IsValidUtf8(value) && value.rfind(kBytesMarker, 0) != 0) return Wx(value);
    static const char digits[] = "0123456789abcdef";
    std::string out = kBytesMarker;
    for (unsigned char c : value) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return Wx(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ValueOf(const std::string& stored) {
    const size_t m = sizeof(kBytesMarker) - 1;
    if (stored.rfind(kBytesMarker, 0) != 0 || (stored.size() - m) % 2 != 0) return stored;
    std::string out;
    for (size_t i = m; i < stored.size(); i += 2) {
        int hi = HexDigit(stored[i]), lo = HexDigit(stored[i + 1]);
        if (hi < 0 || lo < 0) return stored;
        out += char(hi * 16 + lo);
    }
    return out;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return wxString::FromUTF8(a).IsSameAs(wxString::FromUTF8(b), false);
}
}  // namespace

std::string DefaultProfilePath() {
    if (const char* env = std::getenv("MEMORA_CONFIG"); env && *env) return env;
    wxStandardPaths& sp = wxStandardPaths::Get();
    sp.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    wxFileName fn(sp.GetUserConfigDir(), "");
    fn.AppendDir(kApp);
    fn.SetFullName(wxString(kApp) + ".conf");
    return Utf8(fn.GetFullPath());
}

WxProfile::WxProfile(const std::string& path) : path_(path.empty() ? DefaultProfilePath() : path) {
    wxFileName fn(Wx(path_));
    if (!fn.DirExists()) wxFileName::Mkdir(fn.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    config_ = std::make_unique<wxFileConfig>(kApp, kVendor, Wx(path_), wxEmptyString,
                                             wxCONFIG_USE_LOCAL_FILE);
    config_->SetExpandEnvVars(false);
}

WxProfile::~WxProfile() { Flush(); }

// wxFileConfig compares names with case, the store does not: find the
// spelling already stored and use it.
std::string WxProfile::ActualSection(const std::string& section) const {
    config_->SetPath("/");
    wxString group;
    long idx;
    for (bool more = config_->GetFirstGroup(group, idx); more; more = config_->GetNextGroup(group, idx))
        if (SameNoCase(Utf8(group), section)) return Utf8(group);
    return section;
}

std::string WxProfile::ActualName(const std::string& section, const std::string& name) const {
    std::string sec = ActualSection(section);
    config_->SetPath("/" + Wx(sec));
    wxString entry;
    long idx;
    std::string found = name;
    for (bool more = config_->GetFirstEntry(entry, idx); more; more = config_->GetNextEntry(entry, idx))
        if (SameNoCase(Utf8(entry), name)) { found = Utf8(entry); break; }
    config_->SetPath("/");
    return "/" + sec + "/" + found;
}

bool WxProfile::HasValue(const std::string& section, const std::string& name) const {
    return config_->HasEntry(Wx(ActualName(section, name)));
}

int WxProfile::GetInt(const std::string& section, const std::string& name, int def) const {
    wxString v;
    if (!config_->Read(Wx(ActualName(section, name)), &v)) return def;
    int out;
    return ParseProfileInt(Utf8(v), out) ? out : def;
}

std::string WxProfile::GetString(const std::string& section, const std::string& name,
                                 const std::string& def) const {
    wxString v;
    if (!config_->Read(Wx(ActualName(section, name)), &v)) return def;
    return ValueOf(Utf8(v));
}

void WxProfile::WriteInt(const std::string& section, const std::string& name, int value) {
    WriteString(section, name, std::to_string(value));
}

void WxProfile::WriteString(const std::string& section, const std::string& name, const std::string& value) {
    config_->Write(Wx(ActualName(section, name)), StoredForm(value));
}

bool WxProfile::DeleteValue(const std::string& section, const std::string& name) {
    wxString key = Wx(ActualName(section, name));
    if (!config_->HasEntry(key)) return false;
    return config_->DeleteEntry(key, false);
}

bool WxProfile::DeleteSection(const std::string& section) {
    wxString key = "/" + Wx(ActualSection(section));
    if (!config_->HasGroup(key)) return false;
    return config_->DeleteGroup(key);
}

std::vector<std::string> WxProfile::ValueNames(const std::string& section) const {
    std::vector<std::string> out;
    config_->SetPath("/" + Wx(ActualSection(section)));
    wxString entry;
    long idx;
    for (bool more = config_->GetFirstEntry(entry, idx); more; more = config_->GetNextEntry(entry, idx))
        out.push_back(Utf8(entry));
    config_->SetPath("/");
    return out;
}

void WxProfile::Flush() { config_->Flush(); }
