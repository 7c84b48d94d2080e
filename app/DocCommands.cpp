#include "app/DocCommands.h"

#include <set>

#include <wx/event.h>

#include "widgets/Ids.h"
#include "commands/DocumentCommands.h"

namespace {
std::set<const wxEvtHandler*>& BoundHandlers() {
    static std::set<const wxEvtHandler*> handlers;
    return handlers;
}

// Shared by the functors bound to one handler; it goes with the last of
// them, that is with the handler.
struct Binding {
    const wxEvtHandler* owner = nullptr;
    std::function<CDocumentData*()> document;
    ~Binding() { BoundHandlers().erase(owner); }

    void OnCommand(wxCommandEvent& event) {
        CDocumentData* doc = document ? document() : nullptr;
        if (!doc || !doccmd::Execute(ids::CommandOf(event.GetId()), *doc)) event.Skip();
    }
    void OnUpdate(wxUpdateUIEvent& event) {
        CDocumentData* doc = document ? document() : nullptr;
        event.Enable(doccmd::IsEnabled(ids::CommandOf(event.GetId()), doc));
    }
};
}  // namespace

std::vector<int> DocumentCommandIds() {
    std::vector<int> out;
    for (const auto& c : doccmd::Commands()) out.push_back(c.id);
    return out;
}

void BindDocumentCommands(wxEvtHandler& handler, std::function<CDocumentData*()> document) {
    // One binding object per handler, alive as long as the handler: the
    // functors below share it.
    if (HasDocumentCommands(handler)) return;
    auto binding = std::make_shared<Binding>();
    binding->owner = &handler;
    binding->document = std::move(document);
    BoundHandlers().insert(&handler);
    for (const auto& c : doccmd::Commands()) {
        const int wxId = ids::WxId(c.id);
        if (c.family == cmd::Family::Document)
            handler.Bind(wxEVT_MENU, [binding](wxCommandEvent& e) { binding->OnCommand(e); }, wxId);
        handler.Bind(wxEVT_UPDATE_UI, [binding](wxUpdateUIEvent& e) { binding->OnUpdate(e); }, wxId);
    }
    // "Configure ColorMode" (posted by the colour legend's and the header
    // row's menus): the file options on their ColorMode page.
    handler.Bind(
        wxEVT_MENU,
        [binding](wxCommandEvent& e) {
            CDocumentData* doc = binding->document ? binding->document() : nullptr;
            if (doc) doccmd::OpenFileOptions(*doc, 1);
            else e.Skip();
        },
        ids::WxId(ids::ConfigureColorMode));
}

bool HasDocumentCommands(const wxEvtHandler& handler) { return BoundHandlers().count(&handler) != 0; }
