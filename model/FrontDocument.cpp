/*
 * Supplies the default front-document service, under which every document answers true.
 */
#include "model/FrontDocument.h"

namespace {
class EveryDocumentInFront : public IFrontDocument {
public:
    bool IsFront(const CDocumentData&) const override { return true; }
};
}  // namespace

template <> std::shared_ptr<IFrontDocument> MakeDefaultService<IFrontDocument>() {
    return std::make_shared<EveryDocumentInFront>();
}
