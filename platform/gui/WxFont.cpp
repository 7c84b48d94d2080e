#include <map>

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/image.h>

#include "platform/gui/WxPlatform.h"

namespace {
bool FaceInstalled(const wxString& face) {
    static std::map<wxString, bool> cache;
    auto it = cache.find(face.Lower());
    if (it != cache.end()) return it->second;
    bool ok = wxFontEnumerator::IsValidFacename(face);
    cache[face.Lower()] = ok;
    return ok;
}

// Installed faces that cover a script, best first.
std::vector<wxString> CandidatesFor(int charset) {
    switch (charset) {
    case 128:  // Shift-JIS
        return {"Noto Sans CJK JP", "IPAGothic", "TakaoGothic", "VL Gothic", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
    case 129:  // Hangul
    case 130:
        return {"Noto Sans CJK KR", "NanumGothic", "UnDotum", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
    case 134:  // GB2312
        return {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "AR PL UMing CN", "Droid Sans Fallback"};
    case 136:  // Big5
        return {"Noto Sans CJK TC", "WenQuanYi Micro Hei", "AR PL UMing TW", "Droid Sans Fallback"};
    case 222:  // Thai
        return {"Noto Sans Thai", "Loma", "Garuda", "DejaVu Sans"};
    default:
        return {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"};
    }
}
}  // namespace

void SetFontPixelSize(wxFont& font, const wxSize& pixels) {
    if (!font.IsOk()) return;
    static std::map<std::pair<wxString, std::pair<int, int>>, int> points;
    const auto key = std::make_pair(font.GetNativeFontInfoDesc(), std::make_pair(pixels.x, pixels.y));
    auto it = points.find(key);
    if (it == points.end()) {
        wxFont measured = font;
        measured.SetPixelSize(pixels);
        it = points.emplace(key, measured.GetPointSize()).first;
    }
    font.SetPointSize(it->second);
}

wxString ResolveFaceName(const std::string& face, int charset) {
    wxString want = Wx(face);
    bool cjk = charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
    // A Western face installed under the same name can't draw CJK text.
    if (!want.empty() && FaceInstalled(want) && !cjk) return want;
    if (!want.empty() && cjk && FaceInstalled(want)) {
        static const char* western[] = {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Arial"};
        bool isWestern = false;
        for (auto* w : western) isWestern |= want.IsSameAs(w, false);
        if (!isWestern) return want;
    }
    for (auto& c : CandidatesFor(charset))
        if (FaceInstalled(c)) return c;
    return wxEmptyString;  // the toolkit's default face
}

int InkOfText(const wxFont& font, const wxString& text, const wxSize& size) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 4, 2);
    }
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* p = image.GetData();
    int ink = 0;
    for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i) ink += p[3 * i] < 128;
    return ink;
}

namespace {
// Whether the face draws every third-tone vowel of pinyin (ǎ ǐ ǒ ǔ ǚ). Some
// CJK faces list these characters but draw them blank, so the text itself
// is drawn and looked at, once per face.
bool DrawsToneMarks(const wxString& face) {
    static std::map<wxString, bool> known;
    auto it = known.find(face.Lower());
    if (it != known.end()) return it->second;
    bool all = true;
    wxFont font(wxFontInfo(12).FaceName(face));
    for (const wchar_t* vowel : {L"\u01ce", L"\u01d0", L"\u01d2", L"\u01d4", L"\u01da"})
        all = all && InkOfText(font, vowel, wxSize(32, 32)) > 0;
    known[face.Lower()] = all;
    return all;
}

// GB2312 text is Chinese characters and pinyin. When the Chinese face
// draws the tone-marked vowels blank, a Western face that has them goes in
// front of it: Latin letters come from that face, the Chinese characters
// from the Chinese face as before.
wxString WithToneMarks(const wxString& chineseFace) {
    if (chineseFace.empty() || DrawsToneMarks(chineseFace)) return chineseFace;
    for (const char* latin : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"})
        if (FaceInstalled(latin) && DrawsToneMarks(latin)) return wxString(latin) + "," + chineseFace;
    return chineseFace;
}
}  // namespace

wxFont MakeFont(const FontSpec& spec, double scale) {
    double points = (spec.heightTenths > 0 ? spec.heightTenths : 100) / 10.0 * scale;
    wxFontInfo info(points);
    wxString face = ResolveFaceName(spec.face, spec.charset);
    if (spec.charset == 134) face = WithToneMarks(face);
    if (!face.empty()) info.FaceName(face);
    if (spec.weight >= 600) info.Bold();
    if (spec.italic) info.Italic();
    return wxFont(info);
}
