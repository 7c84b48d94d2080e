#pragma once
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

// The desktop's input method as the edits reach it. Desktop input methods
// (IBus, Fcitx) work through the toolkit here: native text controls show
// their composition themselves and committed text reaches every window as
// typed characters. What is left for the program is this interface and its
// default object; keyboard layouts belong to the desktop session, so
// ActivateLayout changes nothing.
class CImeBase {
public:
    virtual ~CImeBase() = default;
    // window: the native handle of the window concerned (may be null).
    virtual void SetOpenStatus(bool open, void* window) = 0;
    virtual int GetOpenStatus(void* window) = 0;
    virtual void ActivateLayout(const void* layout, void* window) {}
    virtual std::string GetDescription(const void* layout, int charset) { return "Unnamed IME"; }
    // Composition text of the window (in out); false when there is none.
    virtual bool GetCompositionString(std::string& out, void* window, unsigned index) { return false; }
    virtual void SetCompositionWindow(int x, int y, void* window) = 0;
};

// Does nothing; described as "Unnamed IME".
class CDefaultIme : public CImeBase {
public:
    void SetOpenStatus(bool, void*) override {}
    int GetOpenStatus(void*) override { return 0; }
    void SetCompositionWindow(int, int, void*) override {}
};

template <>
std::shared_ptr<CImeBase> MakeDefaultService<CImeBase>();

// The process-wide input-method object; a CDefaultIme until another is set.
// Never null.
CImeBase* GetIme();
// Installs ime (null puts the default back).
void SetIme(std::shared_ptr<CImeBase> ime);
