/*
 * Makes CDefaultIme the service slot's default object, and reads or replaces the installed input
 * method.
 */
#include "input/Ime.h"

template <>
std::shared_ptr<CImeBase> MakeDefaultService<CImeBase>() {
    return std::make_shared<CDefaultIme>();
}

CImeBase* GetIme() { return &GetService<CImeBase>(); }

void SetIme(std::shared_ptr<CImeBase> ime) { InstallService<CImeBase>(std::move(ime)); }
