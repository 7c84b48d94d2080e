#pragma once
// Filling a combo box with a parameter's items and taking its selection back,
// over a small combo-box interface that the GUI implements.

#include <string>
#include <vector>

#include "lang/VynParameter.h"

class IVynComboBox {
public:
    virtual ~IVynComboBox() = default;
    virtual void ResetContent() = 0;
    // Returns the index of the new entry (a sorted combo box sorts).
    virtual int AddString(const std::string& text) = 0;
    // Index of the entry equal to text, -1 when there is none.
    virtual int FindStringExact(const std::string& text) const = 0;
    // Selects index (-1 clears the selection).
    virtual void SetCurSel(int index) = 0;
    // Selected index, -1 when there is no selection.
    virtual int GetCurSel() const = 0;
    virtual std::string GetItemText(int index) const = 0;
    // Selects the first entry from index `start` on that begins with prefix;
    // returns its index or -1 (the selection then stays).
    virtual int SelectString(int start, const std::string& prefix) = 0;
};

// Shows the table names of the parameter's items in registration order and
// selects the current one (no selection when the value is no id of the
// table or its name is missing).
template <class T>
void FillComboWithItems(IVynComboBox& combo, const VynItemParameter<T>& param) {
    std::vector<std::string> names;
    for (const auto& item : param.GetItems()) names.push_back(VynItemTable<T>::GetName(item.GetId()));
    combo.ResetContent();
    for (const auto& n : names) combo.AddString(n);
    int value = param.GetValue();
    if (VynItemTable<T>::HasId(value))
        combo.SetCurSel(combo.FindStringExact(VynItemTable<T>::GetName(value)));
}

// Applies the combo box's selection to the parameter. No selection: true.
// A refused name selects the current value's name again and gives false.
template <class T>
bool SelectItemFromCombo(IVynComboBox& combo, VynItemParameter<T>& param) {
    int sel = combo.GetCurSel();
    if (sel < 0) return true;
    if (param.SelectByName(combo.GetItemText(sel))) return true;
    combo.SelectString(0, VynItemTable<T>::GetName(param.GetValue()));
    return false;
}
