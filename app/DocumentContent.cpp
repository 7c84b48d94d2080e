/*
 * Makes each document's content: through an installed factory when there is one, else over the
 * model.
 */
#include "app/DocumentContent.h"

namespace {
ContentFactory& Factory() {
    static ContentFactory f;
    return f;
}
}  // namespace

// Returns the replaced factory so it can be restored; installing an empty one brings back the
// model content.
ContentFactory SetContentFactory(ContentFactory factory) {
    ContentFactory prev = Factory();
    Factory() = std::move(factory);
    return prev;
}

std::unique_ptr<IDocumentContent> MakeDocumentContent(CMemoraDoc& doc) {
    if (Factory()) return Factory()(doc);
    return MakeModelContent(doc);
}
