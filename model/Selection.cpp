/*
 * Keeps the program-wide selection as one static list of button pointers, in the order they were
 * added, shared by every CSelectable and read by the free query functions. Select and Deselect run
 * the hooks. AddToSelection, RemoveFromSelection, DeselectAll and the destructor change the list
 * without hooks, and bump a counter when a stack button is involved. A removal writes a null hole
 * instead of erasing, and a head index skips leading holes so the first selected button is found
 * without a scan.
 */
#include "model/Selection.h"

#include <algorithm>

#include "model/Stack.h"
#include "platform/Services.h"

namespace {
// The list keeps a hole (null) where a button left, so that a removal never
// shifts the rest; the holes are squeezed out when they outnumber the
// buttons and before the list is handed out.
struct SelectionList {
    std::vector<CSelectable*> places;
    size_t holes = 0;
    // Unlist advances this index and compaction resets it to 0.
    size_t head = 0;  // no button lies before this place
    unsigned long quietStackChanges = 0;
};

SelectionList& List() {
    static SelectionList list;
    return list;
}

template <class Fn>
void ForEachSelected(Fn fn) {
    const SelectionList& l = List();
    for (size_t i = l.head; i < l.places.size(); ++i)
        if (CSelectable* b = l.places[i]) fn(b);
}
}  // namespace

CSelectable::~CSelectable() {
    if (listed_ > 0 && IsKind(selkind::Stack)) ++List().quietStackChanges;
    Unlist();
}

void CSelectable::Enlist() {
    SelectionList& l = List();
    // listed_ counts this button's places, since AddToSelection appends even when the button is
    // already listed; place_ is only relied on while listed_ is 1.
    if (listed_++ == 0) place_ = l.places.size();
    l.places.push_back(this);
}

void CSelectable::Unlist() {
    if (listed_ == 0) return;
    SelectionList& l = List();
    if (listed_ == 1) {
        l.places[place_] = nullptr;
        ++l.holes;
    } else {
        // With two or more places, place_ names only the first one, so the whole list is scanned.
        for (CSelectable*& b : l.places)
            if (b == this) {
                b = nullptr;
                ++l.holes;
            }
    }
    listed_ = 0;
    while (l.head < l.places.size() && !l.places[l.head]) ++l.head;
    if (l.head == l.places.size()) {
        l.places.clear();
        l.holes = l.head = 0;
    } else if (l.holes * 2 > l.places.size()) {
        GetSelectionList();
    }
}

bool CSelectable::IsSelected() const { return listed_ > 0; }

void CSelectable::KeepOneDocument() {
    CDocumentData* mine = GetSelectDocument();
    CDocumentData* held = GetSelectionDocument();
    if (mine && held && mine != held) DeselectAll();
}

void CSelectable::Select() {
    if (!IsSelected()) {
        KeepOneDocument();
        Enlist();
        OnSelected();
    }
    Repaint();
}

void CSelectable::Deselect() {
    if (IsSelected()) {
        Unlist();
        OnDeselected();
    }
    Repaint();
}

void CSelectable::ToggleSelect() {
    if (IsSelected())
        Deselect();
    else
        Select();
}

void CSelectable::SelectByClick() {
    if (!GetUi().IsCtrlDown() && !GetUi().IsShiftDown()) DeselectAll();
    Select();
}

void CSelectable::AddToSelection() {
    KeepOneDocument();
    if (IsKind(selkind::Stack)) ++List().quietStackChanges;
    Enlist();
    Repaint();
}

void CSelectable::RemoveFromSelection() {
    if (listed_ > 0 && IsKind(selkind::Stack)) ++List().quietStackChanges;
    Unlist();
    Repaint();
}

void CSelectable::DeselectAll() {
    while (CSelectable* b = GetFirstSelected()) {
        if (b->IsKind(selkind::Stack)) ++List().quietStackChanges;
        b->Unlist();
        // Unlist comes first so that the next GetFirstSelected moves on; Deselect then finds the
        // button unlisted and runs no OnDeselected.
        b->Deselect();  // no longer listed: only repaints
    }
}

const std::vector<CSelectable*>& CSelectable::GetSelectionList() {
    SelectionList& l = List();
    if (l.holes > 0) {
        size_t n = 0;
        for (CSelectable* b : l.places)
            if (b) {
                // A button listed twice ends up with the index of its later place, but place_ is
                // only read while listed_ is 1.
                b->place_ = n;
                l.places[n++] = b;
            }
        l.places.resize(n);
        l.holes = l.head = 0;
    }
    return l.places;
}

CSelectable* CSelectable::GetFirstSelected() {
    const SelectionList& l = List();
    return l.head < l.places.size() ? l.places[l.head] : nullptr;
}

unsigned long CSelectable::GetQuietStackChanges() { return List().quietStackChanges; }

CDocumentData* CSelectable::GetSelectionDocument() {
    const SelectionList& l = List();
    // Buttons without a document are skipped, so the earliest button that has one decides.
    for (size_t i = l.head; i < l.places.size(); ++i)
        if (l.places[i])
            if (CDocumentData* d = l.places[i]->GetSelectDocument()) return d;
    return nullptr;
}

void CollectSelectedStacks(std::vector<CStack*>& out) {
    ForEachSelected([&](CSelectable* b) {
        if (b->IsKind(selkind::Stack))
            if (CStack* s = b->GetSelectStack()) out.push_back(s);
    });
}

int CountSelectedButtons(int kind) {
    int n = 0;
    ForEachSelected([&](CSelectable* b) {
        if (b->IsKind(kind)) ++n;
    });
    return n;
}

int CountSelectedEntries() {
    std::vector<CStack*> stacks;
    CollectSelectedStacks(stacks);
    int n = 0;
    for (CStack* s : stacks) n += s->GetEntryCount();
    return n;
}

CStack* GetSelectedStack() {
    CSelectable* first = CSelectable::GetFirstSelected();
    // CountSelectedButtons counts places, so a stack button added twice counts twice and gives
    // null here.
    if (!first || !first->IsKind(selkind::Stack) || CountSelectedButtons(selkind::Stack) != 1) return nullptr;
    return first->GetSelectStack();
}

CStack* GetSelectedStackChecked(int mode) {
    CStack* s = GetSelectedStack();
    if (!s) return nullptr;
    // Any mode other than 1 also rejects a stack with no entries.
    if (mode != 1 && s->GetEntryCount() == 0) return nullptr;
    return s;
}

bool HasSelectedStack(int mode) { return GetSelectedStackChecked(mode) != nullptr; }
