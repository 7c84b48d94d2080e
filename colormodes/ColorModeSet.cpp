/*
 * Holds one object of each of the six colour-mode classes in a fixed array indexed by id minus
 * 101, together with an item parameter that stores the current id. SlotOf and MakeMode map ids to
 * array slots and to fresh objects. CloneMode and CopyAs copy a mode into a new object of the
 * class its id names; copying, assignment and ReplaceCurrentMode depend on this. ApplyToDocument
 * makes each slot current in turn while its range is computed, then restores the earlier id, even
 * when an exception is thrown. The legacy read and write loops visit slots in rising id order, one
 * settings block per mode.
 */
#include "colormodes/ColorModeSet.h"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace {

// Slots are id minus kFirstId, so the mode ids must run consecutively from here; the constructor
// and the id loops depend on that.
constexpr int kFirstId = kColorModeRefreshDate;  // 101
constexpr int kModeCount = 6;

int SlotOf(int id) {
    // 101 gives slot 0 and 106 gives slot 5; 100 or 107 throw the same "no item" logic error that
    // the id parameter uses, so modes_ is never indexed out of range.
    int i = id - kFirstId;
    if (i < 0 || i >= kModeCount)
        throw std::logic_error(vyn_detail::NoItemWithIdText(id, ColorModeNames::Rows()));
    return i;
}

std::unique_ptr<CColorMode> MakeMode(int id) {
    switch (id) {
        case kColorModeRefreshDate: return std::make_unique<CColorModeRefreshDate>();
        case kColorModeSuccessRatio: return std::make_unique<CColorModeSuccessRatio>();
        case kColorModeFailureCount: return std::make_unique<CColorModeFailureCount>();
        case kColorModeRepeatAdvisor: return std::make_unique<CColorModeRepeatAdvisor>();
        case kColorModeSuccessCount: return std::make_unique<CColorModeSuccessCount>();
        case kColorModeDefinedOrder: return std::make_unique<CColorModeDefinedOrder>();
    }
    // Reached only for ids outside the six cases; the constructor passes only
    // kFirstId..kFirstId+5, so every slot starts with a non-null mode.
    throw std::logic_error(vyn_detail::NoItemWithIdText(id, ColorModeNames::Rows()));
}

// Copies the fields of `from` into a fresh mode of the class of `id`:
// the mode stored under an id always has that id and its class.
template <class M>
std::unique_ptr<CColorMode> CopyAs(const CColorMode& from) {
    // dynamic_cast yields null when from is not really an M; CloneMode turns that null into an
    // error rather than store a mode whose class disagrees with its id.
    if (auto* m = dynamic_cast<const M*>(&from)) return std::make_unique<M>(*m);
    return nullptr;
}

}  // namespace

// The ids must be registered before SetValue, because the parameter rejects ids it does not know.
CColorModeSet::CColorModeSet() : current_(true, true) {
    std::vector<int> ids;
    GetAllColorModeIds(ids);
    current_.RegisterItems(ids);
    current_.SetValue(kColorModeRefreshDate);
    for (int i = 0; i < kModeCount; ++i) modes_[i] = MakeMode(kFirstId + i);
}

// Delegating to the default constructor registers the ids and fills every slot before assignment
// overwrites the current id and replaces each slot with a clone.
CColorModeSet::CColorModeSet(const CColorModeSet& other) : CColorModeSet() { *this = other; }

CColorModeSet& CColorModeSet::operator=(const CColorModeSet& other) {
    // Self-assignment returns early and skips six needless clones.
    if (this == &other) return *this;
    // other was built with the same six registered ids, so its current id is accepted here.
    current_.SetValue(other.GetCurrentId());
    for (int i = 0; i < kModeCount; ++i) modes_[i] = CloneMode(*other.modes_[i]);
    return *this;
}

CColorModeSet::~CColorModeSet() = default;

CColorMode* CColorModeSet::GetMode(int id) { return modes_[SlotOf(id)].get(); }

const CColorMode* CColorModeSet::GetModeConst(int id) const { return modes_[SlotOf(id)].get(); }

CColorModeRefreshDate& CColorModeSet::RefreshDate() {
    // The static_cast is unchecked; every path that fills a slot (MakeMode, CloneMode via CopyAs)
    // stores an object whose class matches the slot's id, which is what makes the cast hold.
    return static_cast<CColorModeRefreshDate&>(*modes_[kColorModeRefreshDate - kFirstId]);
}
const CColorModeRefreshDate& CColorModeSet::RefreshDate() const {
    return static_cast<const CColorModeRefreshDate&>(*modes_[kColorModeRefreshDate - kFirstId]);
}
CColorModeRepeatAdvisor& CColorModeSet::RepeatAdvisor() {
    return static_cast<CColorModeRepeatAdvisor&>(*modes_[kColorModeRepeatAdvisor - kFirstId]);
}
const CColorModeRepeatAdvisor& CColorModeSet::RepeatAdvisor() const {
    return static_cast<const CColorModeRepeatAdvisor&>(*modes_[kColorModeRepeatAdvisor - kFirstId]);
}

std::unique_ptr<CColorMode> CColorModeSet::CloneMode(const CColorMode& mode) {
    std::unique_ptr<CColorMode> copy;
    // Dispatches on the id the mode reports, and CopyAs then checks the dynamic class against it;
    // a mode reporting 104 that is not a CColorModeRepeatAdvisor yields null.
    switch (mode.GetId()) {
        case kColorModeRefreshDate: copy = CopyAs<CColorModeRefreshDate>(mode); break;
        case kColorModeSuccessRatio: copy = CopyAs<CColorModeSuccessRatio>(mode); break;
        case kColorModeFailureCount: copy = CopyAs<CColorModeFailureCount>(mode); break;
        case kColorModeRepeatAdvisor: copy = CopyAs<CColorModeRepeatAdvisor>(mode); break;
        case kColorModeSuccessCount: copy = CopyAs<CColorModeSuccessCount>(mode); break;
        case kColorModeDefinedOrder: copy = CopyAs<CColorModeDefinedOrder>(mode); break;
        default: break;
    }
    // Both an unknown id (default branch) and a class that does not match the id leave copy null.
    if (!copy) throw std::logic_error(vyn_detail::NoItemWithIdText(mode.GetId(), ColorModeNames::Rows()));
    return copy;
}

void CColorModeSet::ReplaceCurrentMode(const CColorMode& mode) {
    // The clone goes under its own id, so every stored mode keeps its id
    // (the options page only ever passes a copy of the current mode).
    modes_[SlotOf(mode.GetId())] = CloneMode(mode);
}

void CColorModeSet::ApplyToDocument(const IColorModeDocument& doc) {
    int remembered = GetCurrentId();
    try {
        for (int i = 0; i < kModeCount; ++i) {
            // ComputeRange of a mode runs while that mode is current; if any call throws, the
            // catch restores the remembered id before rethrowing.
            current_.SetValue(kFirstId + i);
            modes_[i]->ComputeRange(doc);
        }
    } catch (...) {
        current_.SetValue(remembered);
        throw;
    }
    current_.SetValue(remembered);
}

void CColorModeSet::SetUntestedFirst(bool value, int scope) {
    // SetUntestedFirst(true, 2), or any scope other than 0 or 1, changes nothing.
    if (scope == 0)
        GetCurrentMode()->SetUntestedFirst(value);
    else if (scope == 1)
        for (auto& m : modes_) m->SetUntestedFirst(value);
}

void CColorModeSet::SetRandomOrder(bool value, int scope) {
    if (scope == 0)
        GetCurrentMode()->SetRandomOrder(value);
    else if (scope == 1)
        for (auto& m : modes_) m->SetRandomOrder(value);
}

bool CColorModeSet::IsUntestedFirstUniform() const {
    // The loop also visits the current mode, which matches itself; the result is true only when
    // all six flags are equal.
    uint8_t v = GetCurrentModeConst()->GetUntestedFirst();
    for (const auto& m : modes_)
        if (m->GetUntestedFirst() != v) return false;
    return true;
}

bool CColorModeSet::ReadLegacySettings(std::istream& in, int version) {
    // Version 2 reads 101..105 (five blocks); any other version stops at 104 (four blocks). Mode
    // 106 is never read or written here.
    int last = version == 2 ? kColorModeSuccessCount : kColorModeRepeatAdvisor;
    for (int id = kFirstId; id <= last; ++id)
        if (!modes_[id - kFirstId]->ReadSettingsBlock(in)) return false;
    return true;
}

void CColorModeSet::WriteLegacySettings(std::ostream& out, int version) const {
    int last = version == 2 ? kColorModeSuccessCount : kColorModeRepeatAdvisor;
    // Uses the same id range as the read loop, so a file written with a version reads back with
    // that version.
    for (int id = kFirstId; id <= last; ++id) modes_[id - kFirstId]->WriteSettingsBlock(out);
}
