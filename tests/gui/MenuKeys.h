#pragma once
// Popup and menu-bar menus driven with real keys (XTest) from the menus' own
// events: a menu runs an event loop of its own, so the keys are sent as it
// opens and highlights its items.
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

// Picks an item of the menu that opens next: Down until the item whose text
// starts with label is highlighted, then Enter (Escape after 20 Downs).
class MenuItemChooser : public wxEventFilter {
public:
    explicit MenuItemChooser(wxString label) : label_(std::move(label)) { wxEvtHandler::AddFilter(this); }
    ~MenuItemChooser() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (done_) return Event_Skip;
        if (event.GetEventType() == wxEVT_MENU_OPEN && !menu_) {
            menu_ = static_cast<wxMenuEvent&>(event).GetMenu();
            if (menu_) Next();
        } else if (event.GetEventType() == wxEVT_MENU_HIGHLIGHT && menu_) {
            wxMenuItem* item = menu_->FindItem(static_cast<wxMenuEvent&>(event).GetMenuId());
            if (!item) return Event_Skip;  // the item left (no item highlighted)
            if (item->GetItemLabelText().StartsWith(label_)) {
                done_ = chosen_ = true;
                sim_.Char(WXK_RETURN);
            } else {
                Next();
            }
        }
        return Event_Skip;
    }
    bool Opened() const { return menu_ != nullptr; }
    bool Chosen() const { return chosen_; }

private:
    void Next() {
        if (++downs_ > 20) {
            done_ = true;
            sim_.Char(WXK_ESCAPE);
        } else {
            sim_.Char(WXK_DOWN);
        }
    }
    wxUIActionSimulator sim_;
    wxString label_;
    wxMenu* menu_ = nullptr;
    int downs_ = 0;
    bool done_ = false, chosen_ = false;
};

// Closes the menus that open while it lives with a real Escape, and tells
// whether one opened and closed. Down first: once an item is highlighted the
// menu has the keys, and Escape closes it.
class MenuEscaper : public wxEventFilter {
public:
    MenuEscaper() { wxEvtHandler::AddFilter(this); }
    ~MenuEscaper() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN && !opened) {
            opened = true;
            wxUIActionSimulator().Char(WXK_DOWN);
        } else if (event.GetEventType() == wxEVT_MENU_HIGHLIGHT && opened && !escaped) {
            escaped = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        } else if (event.GetEventType() == wxEVT_MENU_CLOSE) {
            closed = true;
        }
        return Event_Skip;
    }
    bool opened = false, escaped = false, closed = false;
};

// Chooses the item of command id wanted in a menu-bar menu opened by its
// letter: the menu opens with its first item highlighted; Down walks (each
// key sent once the item before is highlighted) until the item is, and Enter
// chooses it (Escape after maxDowns Downs: no such item).
class MenuWalkByKeys : public wxEventFilter {
public:
    MenuWalkByKeys(int wanted, int maxDowns) : wanted_(wanted), maxDowns_(maxDowns) { wxEvtHandler::AddFilter(this); }
    ~MenuWalkByKeys() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
        if (e.GetEventType() != wxEVT_MENU_HIGHLIGHT || chosen || static_cast<wxMenuEvent&>(e).GetMenuId() < 0)
            return Event_Skip;
        if (static_cast<wxMenuEvent&>(e).GetMenuId() == wanted_) {
            chosen = true;
            wxUIActionSimulator().Char(WXK_RETURN);
        } else if (++downs > maxDowns_) {
            chosen = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
        } else {
            wxUIActionSimulator().Char(WXK_DOWN);
        }
        return Event_Skip;
    }
    bool chosen = false;
    int downs = 0;

private:
    int wanted_;
    int maxDowns_;
};
