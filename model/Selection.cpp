#include "model/Selection.h"

#include <algorithm>

#include "model/Stack.h"
#include "platform/Services.h"

namespace {
std::vector<CSelectable*>& List() {
    static std::vector<CSelectable*> list;
    return list;
}
}  // namespace

CSelectable::~CSelectable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

bool CSelectable::IsSelected() const {
    const auto& l = List();
    return std::find(l.begin(), l.end(), this) != l.end();
}

void CSelectable::KeepOneDocument() {
    CDocumentData* mine = GetSelectDocument();
    CDocumentData* held = GetSelectionDocument();
    if (mine && held && mine != held) DeselectAll();
}

void CSelectable::Select() {
    if (!IsSelected()) {
        KeepOneDocument();
        List().push_back(this);
        OnSelected();
    }
    Repaint();
}

void CSelectable::Deselect() {
    if (IsSelected()) {
        auto& l = List();
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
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
    List().push_back(this);
    Repaint();
}

void CSelectable::RemoveFromSelection() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    Repaint();
}

void CSelectable::DeselectAll() {
    auto& l = List();
    while (!l.empty()) {
        CSelectable* b = l.front();
        l.erase(std::remove(l.begin(), l.end(), b), l.end());
        b->Deselect();  // no longer listed: only repaints
    }
}

const std::vector<CSelectable*>& CSelectable::GetSelectionList() { return List(); }

CDocumentData* CSelectable::GetSelectionDocument() {
    for (CSelectable* b : List())
        if (CDocumentData* d = b->GetSelectDocument()) return d;
    return nullptr;
}

void CollectSelectedStacks(std::vector<CStack*>& out) {
    for (CSelectable* b : List())
        if (b->IsKind(selkind::Stack))
            if (CStack* s = b->GetSelectStack()) out.push_back(s);
}

int CountSelectedButtons(int kind) {
    int n = 0;
    for (CSelectable* b : List())
        if (b->IsKind(kind)) ++n;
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
    const auto& l = List();
    if (CountSelectedButtons(selkind::Stack) != 1 || l.empty() || !l.front()->IsKind(selkind::Stack)) return nullptr;
    return l.front()->GetSelectStack();
}

CStack* GetSelectedStackChecked(int mode) {
    CStack* s = GetSelectedStack();
    if (!s) return nullptr;
    if (mode != 1 && s->GetEntryCount() == 0) return nullptr;
    return s;
}

bool HasSelectedStack(int mode) { return GetSelectedStackChecked(mode) != nullptr; }
