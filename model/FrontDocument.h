#pragma once
#include <memory>

#include "platform/ServiceSlot.h"

class CDocumentData;

// Which document is the one in front (the main window's active document).
// A box about another one names it. The shell installs its answer; without
// one (tests, headless tools) every document counts as the one in front.
class IFrontDocument {
public:
    virtual ~IFrontDocument() = default;
    virtual bool IsFront(const CDocumentData& doc) const = 0;
};

template <> std::shared_ptr<IFrontDocument> MakeDefaultService<IFrontDocument>();
inline bool IsFrontDocument(const CDocumentData& doc) { return ServiceSlot<IFrontDocument>::Get().IsFront(doc); }
