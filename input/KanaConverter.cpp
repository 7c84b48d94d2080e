#include "input/KanaConverter.h"

#include <memory>

namespace {
std::unique_ptr<CKanaConverter>& Holder() {
    static std::unique_ptr<CKanaConverter> p;
    return p;
}
}  // namespace

CKanaConverter* GetKanaConverter() {
    auto& h = Holder();
    if (!h) h = std::make_unique<CKanaConverter>();
    return h.get();
}

void ReleaseKanaConverter() { Holder().reset(); }
