/*
 * Implements the rules every colour mode shares: a subclass supplies the raw value (GetValue), and
 * the base turns it into a sort key, a shown value, a position on the scale and a colour blended
 * between two bands. Untested entries and entries past the highlight threshold skip the blend and
 * take their own bands in GetDocumentEntryColor. The range comes from ComputeRange or from the
 * "CBCM_1" settings block. WriteSettingsBlock writes that block and ReadSettingsBlock parses it
 * key by key through the virtual ReadKey, and WriteKeys lets a mode add keys of its own.
 */
#include "colormodes/ColorMode.h"
#include "platform/BoxDefaults.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "lang/NameText.h"
#include "lang/VynParameter.h"
#include "platform/Product.h"
#include "platform/Services.h"

namespace {

const char* const kSettingsBlockTag = "CBCM_1";

// Maps band ids 101..104 to array slots 0..3. Any other id gives -1, which GetBandColor and
// SetBandColor treat as "no band".
int BandIndex(int band) { return (band >= kBandOld && band <= kBandHil) ? band - kBandOld : -1; }

// A channel of a blend: above 255 it is 255; otherwise the low 8 bits of the
// value truncated toward zero.
uint32_t BlendChannel(int a, int b, double t) {
    // Example: a=0, b=255, t=0.5 gives 127.5, which truncates to 127.
    double v = double(a) + double(b - a) * t;
    if (v > 255) v = 255;
    // Comparisons with NaN are false, so NaN also lands here; this keeps the cast to long long in
    // range.
    if (!(v > -1e15)) v = 0;  // not a number, or beyond any meaningful range
    long long iv = (long long)v;
    return uint32_t(iv) & 0xFFu;
}

bool ReadFlag(std::istream& in, uint8_t& flag) {
    int v = 0;
    if (!(in >> v)) return false;
    // Any non-zero integer is stored as 1.
    flag = v != 0 ? 1 : 0;
    return true;
}

bool ReadColor(std::istream& in, CColorMode& mode, int band) {
    unsigned long v = 0;
    if (!(in >> v)) return false;
    mode.SetBandColor(band, ColorRef(v));
    return true;
}

}  // namespace

ColorRef TextColorOn(ColorRef bg) {
    // Example: background 0x000070 has red 112, so the text is black; 0x00006F has every channel
    // below 112, so the text is white.
    const uint32_t r = bg & 0xFF, g = (bg >> 8) & 0xFF, b = (bg >> 16) & 0xFF;
    return (r >= 112 || g >= 112 || b >= 112) ? 0x000000 : 0xFFFFFF;
}

ColorRef InterpolateColor(ColorRef a, ColorRef b, double t) {
    uint32_t r = BlendChannel(int(a & 0xFF), int(b & 0xFF), t);
    uint32_t g = BlendChannel(int((a >> 8) & 0xFF), int((b >> 8) & 0xFF), t);
    uint32_t bl = BlendChannel(int((a >> 16) & 0xFF), int((b >> 16) & 0xFF), t);
    return r | (g << 8) | (bl << 16);
}

CColorMode::CColorMode(int id, const std::string& description, const std::string& usage, const std::string& unit,
                       bool ascending)
    : ascending_(ascending), id_(id), texts_{description, usage, unit} {}

void CColorMode::ComputeRange(const IColorModeDocument& doc) {
    // An empty document reports -9999, so a becomes 1; the range is never zero-width from this
    // path.
    int m = doc.GetColorModeExtreme(0, true);
    int a = m >= 1 ? m : 1;
    if (ascending_)
        SetRange(0, a);
    else
        SetRange(a, 0);
}

bool CColorMode::IsInitialised(const IColorModeEntry& e) const { return e.GetKnownCount() > 0; }

// The negation is done in 64 bits because -INT32_MIN does not fit an int; ClampToInt turns it into
// INT32_MAX.
int CColorMode::Transform(int v) const { return ascending_ ? ClampToInt(-int64_t(v)) : v; }

std::string CColorMode::Describe() const { return "<no further details>"; }

int CColorMode::GetSpan() const {
    return ClampToInt(ascending_ ? int64_t(rangeEnd_) - GetScaleStart() : int64_t(GetScaleStart()) - rangeEnd_);
}

std::string CColorMode::GetText(int k) const {
    if (k >= 0 && k < 3) return texts_[k];
    // Describe is virtual, so k=3 gives the subclass's text.
    if (k == 3) return Describe();
    return std::string();
}

ColorRef CColorMode::GetBandColor(int band) const {
    int i = BandIndex(band);
    return i < 0 ? 0 : bands_[i];
}

void CColorMode::SetBandColor(int band, ColorRef c) {
    int i = BandIndex(band);
    if (i >= 0) bands_[i] = c;
}

int CColorMode::SortKeyOf(int raw, bool initialised) const {
    // Stacks sort by descending key, so with UTFirst set an untested raw 5 becomes 10005 and rises
    // to the top; without UTFirst it becomes -9995 and sinks.
    if (iniUsed_ && !initialised) return utFirst_ ? raw + 10000 : raw - 10000;
    return raw;
}

int CColorMode::ShownValueOf(int raw, bool initialised) const {
    if (iniUsed_ && !initialised) return 0;
    return Transform(raw);
}

int CColorMode::SortOrDisplayValue(const IColorModeEntry& e, int kind) const {
    int raw = GetValue(e);
    // IsInitialised is not consulted when IniUsed is off; every entry then counts as initialised.
    bool initialised = !iniUsed_ || IsInitialised(e);
    return kind == kSortKey ? SortKeyOf(raw, initialised) : ShownValueOf(raw, initialised);
}

double CColorMode::GetFraction(double shown) const {
    // For an ascending range the denominator equals the range end, e.g. range (0,40) and shown 10
    // give 0.25.
    if (ascending_) return shown / double(GetSpan() + GetScaleStart());
    // For a descending range (a,0) the span is a, e.g. a=20 and shown 5 give 1 - 0.25 = 0.75.
    return 1.0 - shown / double(GetSpan());
}

ColorRef CColorMode::GetEntryColor(const IColorModeEntry& e) const {
    double x = GetFraction(double(SortOrDisplayValue(e, kShownValue)));
    x = x > 0 ? x : 0;  // also turns not-a-number into 0
    x = x < 1 ? x : 1;
    return InterpolateColor(GetBandColor(kBandOld), GetBandColor(kBandNew), x);
}

bool CColorMode::IsShownUninitialised(const IColorModeEntry& e) const { return iniUsed_ && !IsInitialised(e); }

bool CColorMode::IsBeyondScaleStart(const IColorModeEntry& e) const {
    int d = Transform(GetValue(e));
    return ascending_ ? d < GetScaleStart() : d > GetScaleStart();
}

bool CColorMode::IsHighlighted(const IColorModeEntry& e) const { return hilUsed_ && IsBeyondScaleStart(e); }

bool CColorMode::IsMarked(const IColorModeEntry& e) const { return IsShownUninitialised(e) || IsHighlighted(e); }

ColorRef CColorMode::GetDocumentEntryColor(const IColorModeEntry& e) const {
    // The uninitialised band is checked first, so an untested entry beyond the threshold still
    // shows ColIni.
    if (IsShownUninitialised(e)) return GetBandColor(kBandIni);
    if (IsHighlighted(e)) return GetBandColor(kBandHil);
    return GetEntryColor(e);
}

bool CColorMode::ReadKey(const std::string& key, std::istream& in) {
    if (key == "CM") {
        // The mode keeps its own id whatever the block says.
        int id = 0;
        in >> id;
        // Each known key returns true even when its value failed to read. The stream's fail state
        // then stops ReadSettingsBlock at its next key read.
        return true;
    }
    if (key == "Range") {
        int a = 0, b = 0;
        if (in >> a >> b) SetRange(a, b);
        return true;
    }
    if (key == "HiLin") {
        int v = 0;
        if (in >> v) hiLin_ = v;
        return true;
    }
    if (key == "HilUsed") return ReadFlag(in, hilUsed_), true;
    if (key == "UTFirst") return ReadFlag(in, utFirst_), true;
    if (key == "IniUsed") return ReadFlag(in, iniUsed_), true;
    if (key == "ColNew") return ReadColor(in, *this, kBandNew), true;
    if (key == "ColOld") return ReadColor(in, *this, kBandOld), true;
    if (key == "ColIni") return ReadColor(in, *this, kBandIni), true;
    if (key == "ColHil") return ReadColor(in, *this, kBandHil), true;
    return false;
}

void CColorMode::WriteKeys(std::ostream&) const {}

bool CColorMode::ReadSettingsBlock(std::istream& in) {
    std::string token;
    in >> token;
    if (token != kSettingsBlockTag) {
        // The word as read, shown in the code page of names.
        GetUi().MessageBox(std::string("Can't open this file with internal format: <") + QuotedForBox(NameToUtf8(token)) + ">.\n" +
                               "Check for new version at " + GetProductSite(),
                           "File format error", ui::OK);
        return false;
    }
    std::string key;
    if (!(in >> key)) return false;
    in >> std::ws;
    while (key != "}") {
        // The result is not checked; the loop relies on the stream's state to stop.
        ReadKey(key, in);
        if (!(in >> key)) return false;
        in >> std::ws;
    }
    return true;
}

void CColorMode::WriteSettingsBlock(std::ostream& out) const {
    CStreamFormatSaver saver(out);
    // Colours and numbers are written in decimal, matching the plain formatted reads in ReadKey.
    out << std::dec;
    out << kSettingsBlockTag << " CM " << id_ << " Range " << rangeStart_ << ' ' << rangeEnd_ << " HiLin " << hiLin_
        << " HilUsed " << int(hilUsed_) << " UTFirst " << int(utFirst_) << " IniUsed " << int(iniUsed_)
        << " ColNew " << GetBandColor(kBandNew) << " ColOld " << GetBandColor(kBandOld) << " ColIni "
        << GetBandColor(kBandIni) << " ColHil " << GetBandColor(kBandHil) << ' ';
    WriteKeys(out);
    out << "}\n";
}
