/*
 * Translates the command table into wx terms: key texts become accelerator flags and codes,
 * pressed keys become the table's key strokes again, and the table's UTF-8 texts become wxStrings.
 * CCommandRouter keeps the handlers in a multimap keyed by family. Takes, Run and Update all pick
 * their handler through HandlerOf, which looks up the command's row and tries that family's
 * handlers in the order they were added.
 */
#include "commands/gui/CommandUi.h"

#include <wx/defs.h>
#include <wx/event.h>

bool ParseAcceleratorKey(const std::string& text, int& flags, int& keyCode) {
    cmd::KeyStroke k;
    if (!cmd::ParseKey(text, k)) return false;
    // Starts at wxACCEL_NORMAL so a bare key carries no modifier; each modifier bit of the stroke
    // then adds its flag.
    flags = wxACCEL_NORMAL;
    if (k.modifiers & cmd::kCtrl) flags |= wxACCEL_CTRL;
    if (k.modifiers & cmd::kShift) flags |= wxACCEL_SHIFT;
    if (k.modifiers & cmd::kAlt) flags |= wxACCEL_ALT;
    if (k.key == "Insert") keyCode = WXK_INSERT;
    else if (k.key == "Delete") keyCode = WXK_DELETE;
    else if (k.key.size() == 1) keyCode = k.key[0];
    else keyCode = WXK_F1 + std::stoi(k.key.substr(1)) - 1;
    return true;
}

std::vector<AccelEntry> AcceleratorsOf(cmd::KeyTable table) {
    std::vector<AccelEntry> out;
    for (const cmd::Command& c : cmd::Commands()) {
        if (!(c.keyTables & table)) continue;
        for (const std::string& k : c.keys) {
            int flags = 0, code = 0;
            // Texts the parser rejects are skipped; a command with several keys yields one entry
            // per key.
            if (ParseAcceleratorKey(k, flags, code)) out.push_back({flags, code, c.id});
        }
    }
    return out;
}

wxAcceleratorTable MakeAcceleratorTable(cmd::KeyTable table, bool wxIds) {
    std::vector<wxAcceleratorEntry> entries;
    for (const AccelEntry& a : AcceleratorsOf(table))
        entries.emplace_back(a.flags, a.key, wxIds ? ids::WxId(a.command) : a.command);
    return wxAcceleratorTable(int(entries.size()), entries.data());
}

wxString CommandMenuText(int id) {
    const cmd::Command* c = cmd::Find(id);
    return c ? wxString::FromUTF8(c->menuText) : wxString();
}
wxString CommandMenuText(cmd::Scope scope, int id, size_t count) {
    return wxString::FromUTF8(cmd::MenuText(scope, id, count));
}
wxString CommandToolTipWx(cmd::Scope scope, int id) { return wxString::FromUTF8(cmd::ToolTip(scope, id)); }

cmd::KeyStroke KeyStrokeOfWx(int keyCode, bool ctrl, bool shift, bool alt) {
    cmd::KeyStroke k;
    if (ctrl) k.modifiers |= cmd::kCtrl;
    if (shift) k.modifiers |= cmd::kShift;
    if (alt) k.modifiers |= cmd::kAlt;
    if (keyCode == WXK_INSERT) k.key = "Insert";
    else if (keyCode == WXK_DELETE) k.key = "Delete";
    else if (keyCode >= WXK_F1 && keyCode <= WXK_F12) k.key = "F" + std::to_string(keyCode - WXK_F1 + 1);
    else if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) k.key = std::string(1, char(keyCode));
    return k;
}

cmd::KeyStroke KeyStrokeOf(const wxKeyEvent& event) {
    return KeyStrokeOfWx(event.GetKeyCode(), event.ControlDown(), event.ShiftDown(), event.AltDown());
}

int CommandOfKeyEvent(cmd::Scope scope, const wxKeyEvent& event) {
    const cmd::KeyStroke k = KeyStrokeOf(event);
    // An empty key matches no table entry, so it gives 0 without a lookup.
    return k.key.empty() ? 0 : cmd::CommandOfKey(scope, k);
}

wxString CommandStatusWx(int id) { return wxString::FromUTF8(cmd::StatusText(id)); }
wxString CommandToolTipWx(int id) { return wxString::FromUTF8(cmd::ToolTip(id)); }

void CCommandRouter::AddHandler(cmd::Family family, CommandFamilyHandler handler) {
    handlers_.emplace(family, std::move(handler));
}

const CommandFamilyHandler* CCommandRouter::HandlerOf(int command) const {
    const cmd::Command* row = cmd::Find(command);
    if (!row) return nullptr;
    auto [first, last] = handlers_.equal_range(row->family);
    for (auto it = first; it != last; ++it)
        if (!it->second.takes || it->second.takes(command)) return &it->second;
    return nullptr;
}

bool CCommandRouter::Takes(int command) const { return HandlerOf(command) != nullptr; }

bool CCommandRouter::Run(int command) const {
    const CommandFamilyHandler* h = HandlerOf(command);
    // A handler without run counts as not running the command, so the caller may try elsewhere.
    if (!h || !h->run) return false;
    h->run(command);
    return true;
}

bool CCommandRouter::Update(int command, wxUpdateUIEvent& event) const {
    const CommandFamilyHandler* h = HandlerOf(command);
    if (!h) return false;
    if (h->update) h->update(command, event);
    else event.Enable(true);
    return true;
}
