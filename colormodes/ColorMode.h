#pragma once
// A colour mode turns one statistic of an entry into a sort key (stacks keep
// their entries in descending key order, the largest key on top), a shown
// value that places the entry on a colour scale, and a colour.
//
// CColorMode is the abstract base of the six modes (colormodes/ColorModes.h);
// the modes live in a document's CColorModeSet (colormodes/ColorModeSet.h).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "colormodes/ColorModeEntry.h"
#include "colormodes/ColorModeNames.h"


// 0x00BBGGRR, red in the low byte.
using ColorRef = uint32_t;

// Band ids of a mode's four colours.
enum : int {
    kBandOld = 101,  // "ColOld": colour at the scale start
    kBandNew = 102,  // "ColNew": colour at the scale end
    kBandIni = 103,  // "ColIni": uninitialised (untested) entries
    kBandHil = 104,  // "ColHil": highlighted entries
};

// Kinds of SortOrDisplayValue.
enum : int {
    kShownValue = 0,
    kSortKey = 1,
};

// What a mode needs of the document when it computes its range. The document
// content object implements it.
class IColorModeDocument {
public:
    virtual ~IColorModeDocument() = default;
    // Over the entries of every non-empty stack: the largest (largest true)
    // or smallest shown value (SortOrDisplayValue kind 0) of the document's
    // CURRENT colour mode; -9999 (largest) for a document without entries.
    virtual int GetColorModeExtreme(int unused, bool largest) const = 0;
    // Number of entries in all stacks of all lessons.
    virtual int GetEntryCount() const = 0;
};

// Per-channel blend a + (b - a) * t; a channel above 255 becomes 255, below 0
// it keeps the low 8 bits of the value truncated toward zero (-51 gives 205).
ColorRef InterpolateColor(ColorRef a, ColorRef b, double t);

// The colour of text drawn on an entry's colour: black while any channel of
// the background is bright enough to carry it (112 or more), else white.
ColorRef TextColorOn(ColorRef background);

// Statistics from a damaged file can sit at the ends of the int range: the
// modes do their arithmetic in 64 bits and clamp the result back.
inline int ClampToInt(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
}

class CColorMode {
public:
    CColorMode(int id, const std::string& description, const std::string& usage, const std::string& unit,
               bool ascending);
    CColorMode(const CColorMode&) = default;
    CColorMode& operator=(const CColorMode&) = delete;
    virtual ~CColorMode() = default;

    // A copy of this mode, of its own class.
    virtual std::unique_ptr<CColorMode> Clone() const = 0;

    // ---- the mode's rules (each mode defines or overrides them)
    // Base: range (0, a) ascending or (a, 0) otherwise, a = the document's
    // largest shown value of its current mode, at least 1.
    virtual void ComputeRange(const IColorModeDocument& doc);
    // The raw value of the entry (defined for never-tested entries too).
    virtual int GetValue(const IColorModeEntry& e) const = 0;
    // The text of point t (0 = scale start, 1 = scale end) of the scale.
    virtual std::string FormatValue(double t) const = 0;
    // Base: the entry's success count is above 0.
    virtual bool IsInitialised(const IColorModeEntry& e) const;
    // Reads the values of one settings-block key; false, with nothing read,
    // for a key the mode does not know.
    virtual bool ReadKey(const std::string& key, std::istream& in);
    // Writes the keys of the mode's own fields (the base writes nothing).
    virtual void WriteKeys(std::ostream& out) const;
    // Base: -v when ascending, else v.
    virtual int Transform(int v) const;
    // Base: "<no further details>".
    virtual std::string Describe() const;
    // Range end - scale start when ascending, scale start - range end
    // otherwise.
    virtual int GetSpan() const;

    // ---- fields
    int GetId() const { return id_; }
    bool IsAscending() const { return ascending_; }
    // k = 0 description, 1 usage text, 2 unit, 3 Describe(); other k: "".
    std::string GetText(int k) const;
    // Band 101..104; another band gives 0 (get) or is ignored (set).
    ColorRef GetBandColor(int band) const;
    void SetBandColor(int band, ColorRef c);
    int GetRangeStart() const { return rangeStart_; }
    int GetRangeEnd() const { return rangeEnd_; }
    void SetRange(int start, int end) {
        rangeStart_ = start;
        rangeEnd_ = end;
    }
    int GetHiLin() const { return hiLin_; }
    void SetHiLin(int v) { hiLin_ = v; }
    uint8_t GetHilUsed() const { return hilUsed_; }
    void SetHilUsed(uint8_t v) { hilUsed_ = v; }
    uint8_t GetUntestedFirst() const { return utFirst_; }
    void SetUntestedFirst(uint8_t v) { utFirst_ = v; }
    uint8_t GetRandomOrder() const { return randomOrder_; }
    void SetRandomOrder(uint8_t v) { randomOrder_ = v; }
    uint8_t GetIniUsed() const { return iniUsed_; }
    void SetIniUsed(uint8_t v) { iniUsed_ = v; }

    // ---- derived values
    // HiLin when HilUsed is set, else the range start.
    int GetScaleStart() const { return hilUsed_ ? hiLin_ : rangeStart_; }
    // kind 1 (kSortKey): the sort key; kind 0 (kShownValue): the shown value.
    // Untested entries with IniUsed set: key raw +10000 (UTFirst) or -10000,
    // shown value 0.
    int SortOrDisplayValue(const IColorModeEntry& e, int kind) const;
    // The sort key and shown value from a raw value and the initialised
    // test (what SortOrDisplayValue computes, for callers that have both).
    int SortKeyOf(int raw, bool initialised) const;
    int ShownValueOf(int raw, bool initialised) const;
    // Position of a shown value on the colour scale (not clamped; IEEE
    // results on a zero denominator).
    double GetFraction(double shown) const;
    // Band 101 blended towards band 102 by the clamped fraction.
    ColorRef GetEntryColor(const IColorModeEntry& e) const;
    bool IsShownUninitialised(const IColorModeEntry& e) const;
    bool IsBeyondScaleStart(const IColorModeEntry& e) const;
    bool IsHighlighted(const IColorModeEntry& e) const;
    bool IsMarked(const IColorModeEntry& e) const;
    // The colour the document shows: band 103 when shown uninitialised, else
    // band 104 when highlighted, else GetEntryColor.
    ColorRef GetDocumentEntryColor(const IColorModeEntry& e) const;

    // ---- the "CBCM_1" settings block of the text document format
    // Reads "CBCM_1", then keys with their values up to "}". A first token
    // other than "CBCM_1" shows "File format error" and fails; input that
    // ends or fails before "}" fails without a message.
    bool ReadSettingsBlock(std::istream& in);
    // Writes the block with every base key and the mode's own keys, readable
    // by ReadSettingsBlock.
    void WriteSettingsBlock(std::ostream& out) const;

private:
    int rangeStart_ = 0;
    int rangeEnd_ = 0;
    int hiLin_ = 0;
    uint8_t hilUsed_ = 0;
    uint8_t utFirst_ = 1;
    uint8_t randomOrder_ = 0;
    uint8_t iniUsed_ = 1;
    bool ascending_;
    int id_;
    std::string texts_[3];
    ColorRef bands_[4] = {0x400000, 0x6DEDC4, 0xC8C8C8, 0x0000FF};
};
