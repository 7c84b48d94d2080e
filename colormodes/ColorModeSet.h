#pragma once
// A document's six colour modes and the id of the current one, by which the
// lesson view colours and sorts.

#include <iosfwd>
#include <memory>

#include "colormodes/ColorModes.h"
#include "lang/VynParameter.h"

class CColorModeSet {
public:
    // Registers the six ids, current id 101, then modes 101..106.
    CColorModeSet();
    // Copies take the other set's current id and a clone of each of its
    // modes; copies share nothing.
    CColorModeSet(const CColorModeSet& other);
    CColorModeSet& operator=(const CColorModeSet& other);
    ~CColorModeSet();

    // ---- current mode
    int GetCurrentId() const { return current_.GetValue(); }
    // An id that is not registered raises the parameter's logic error and
    // leaves the current id.
    void SetCurrentId(int id) { current_.SetValue(id); }
    CColorMode* GetCurrentMode() { return GetMode(GetCurrentId()); }
    const CColorMode* GetCurrentModeConst() const { return GetModeConst(GetCurrentId()); }
    // Ids 101..106; another id raises "No item with this id: ...".
    CColorMode* GetMode(int id);
    const CColorMode* GetModeConst(int id) const;
    VynItemParameter<ColorModeNames>& GetCurrentParameter() { return current_; }
    const VynItemParameter<ColorModeNames>& GetCurrentParameter() const { return current_; }

    // Typed access to the two modes with settings of their own.
    CColorModeRefreshDate& RefreshDate();
    const CColorModeRefreshDate& RefreshDate() const;
    CColorModeRepeatAdvisor& RepeatAdvisor();
    const CColorModeRepeatAdvisor& RepeatAdvisor() const;

    // ---- what stacks and the document ask of the current mode
    // Sort key of an entry under the current mode: stacks keep entries in
    // DESCENDING key order (largest first = top of the stack).
    int SortKey(const IColorModeEntry& e) const { return GetCurrentModeConst()->SortOrDisplayValue(e, kSortKey); }
    int ShownValue(const IColorModeEntry& e) const { return GetCurrentModeConst()->SortOrDisplayValue(e, kShownValue); }
    // The current mode keeps entries in random order (no sorting; inserted
    // entries are appended).
    bool IsRandomOrder() const { return GetCurrentModeConst()->GetRandomOrder() != 0; }
    // Band 103 / band 104 / the scale colour on the current mode.
    ColorRef GetEntryColor(const IColorModeEntry& e) const { return GetCurrentModeConst()->GetDocumentEntryColor(e); }
    // The RefreshDate scale's length in days ("Set to oldest date").
    int GetOldestAge() const { return RefreshDate().GetOldestAge(); }

    // ---- modes
    // A copy of the mode, of the class its id names (101..106).
    static std::unique_ptr<CColorMode> CloneMode(const CColorMode& mode);
    // The mode under the current id is replaced by a clone of mode. A mode of
    // another id replaces the mode of its own id instead, so the mode stored
    // under an id always carries that id.
    void ReplaceCurrentMode(const CColorMode& mode);

    // Recomputes every mode's range: each mode is made current in turn (the
    // base range measures the document's current mode), then the current id
    // is restored.
    void ApplyToDocument(const IColorModeDocument& doc);

    // Scope 0: the current mode only; 1: all six modes; other: nothing.
    void SetUntestedFirst(bool value, int scope);
    void SetRandomOrder(bool value, int scope);
    // Every mode's UTFirst equals the current mode's.
    bool IsUntestedFirstUniform() const;

    // ---- the text document format ("CMDES": version 1, "CMDES2": version 2)
    // Reads one "CBCM_1 ... }" block into 101, 102, 103, 104 and, for
    // version 2, 105; stops at the first block that fails (false).
    bool ReadLegacySettings(std::istream& in, int version);
    // Writes the blocks ReadLegacySettings(version) reads.
    void WriteLegacySettings(std::ostream& out, int version) const;

private:
    VynItemParameter<ColorModeNames> current_;
    std::unique_ptr<CColorMode> modes_[6];  // ids 101..106
};
