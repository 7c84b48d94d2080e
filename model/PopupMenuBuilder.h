#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ServiceSlot.h"

// Context menus are built at the moment of the right click from a short list of
// items and answered by running a member function of the object the menu is
// about. The builder is a plain data model: it lays the items out into a menu
// tree (title line, submenus per group, separators), hands that tree to the
// installed presenter (the GUI shows a real popup menu; tests answer from a
// script) and dispatches the chosen id to the first item that carries it.

namespace popupmenu {
// Menu flags as the menu kit takes them.
constexpr unsigned kGrayed = 1;    // shown gray, cannot be chosen
constexpr unsigned kDisabled = 2;  // cannot be chosen, drawn normally (the title line)
constexpr unsigned kChecked = 8;
constexpr unsigned kSeparatorId = static_cast<unsigned>(-1);
constexpr unsigned kTitleId = 75203957;  // id of the title line; never dispatched
constexpr const char* kItemPadding = "     ";        // five blanks after every item text
constexpr const char* kTitlePadding = "          ";  // ten blanks after the title
}  // namespace popupmenu

// One node of a laid-out menu, what a presenter shows.
struct PopupMenuNode {
    enum Kind { Item, Separator, Submenu };
    Kind kind = Item;
    std::string text;        // item text (padded) or submenu name
    unsigned id = 0;         // command id of an item
    unsigned flags = 0;      // popupmenu::kGrayed / kDisabled / kChecked
    bool isDefault = false;  // the title line: shown in bold
    std::vector<PopupMenuNode> children;  // submenu items

    bool IsGrayed() const { return (flags & popupmenu::kGrayed) != 0; }
    bool IsChecked() const { return (flags & popupmenu::kChecked) != 0; }
    // An item the user can choose.
    bool IsChoosable() const {
        return kind == Item && (flags & (popupmenu::kGrayed | popupmenu::kDisabled)) == 0;
    }
};

struct PopupMenuLayout {
    std::vector<PopupMenuNode> items;  // top level, in order
    int imageToolbar = 0;              // toolbar resource whose button images the items show; 0: none

    // The first top-level node with this text, or with this text after its
    // padding is removed; submenus are searched by their name. Null: none.
    const PopupMenuNode* Find(const std::string& text) const;
    // The first choosable item with this id anywhere in the tree; null: none.
    const PopupMenuNode* FindId(unsigned id) const;
};

// Shows a laid-out menu at a screen point and returns the chosen command id, 0
// when the menu was dismissed.
class IPopupPresenter {
public:
    virtual ~IPopupPresenter() = default;
    virtual unsigned Show(const PopupMenuLayout& menu, int x, int y) = 0;
};

// Headless default: every menu is dismissed.
class DismissingPopupPresenter : public IPopupPresenter {
public:
    unsigned Show(const PopupMenuLayout&, int, int) override { return 0; }
};

// Reach the presenter with GetService<IPopupPresenter>(); the default
// dismisses every menu.
template <> std::shared_ptr<IPopupPresenter> MakeDefaultService<IPopupPresenter>();
inline IPopupPresenter& GetPopupPresenter() { return GetService<IPopupPresenter>(); }

// Removes the trailing blanks the builder appends to item and title texts.
std::string StripMenuPadding(const std::string& text);

// One menu line over the owner class T.
template <class T>
struct CPopupMenuItem {
    using Callback = std::function<void(T&)>;
    std::string text;      // display text: the given text plus five blanks
    std::string group;     // submenu name; empty for the top level
    unsigned id = popupmenu::kSeparatorId;
    Callback callback;     // may be empty
    T* owner = nullptr;    // object the callback runs on
    unsigned flags = 0;

    bool IsSeparator() const { return id == popupmenu::kSeparatorId; }
    const std::string& GetGroup() const { return group; }
    PopupMenuNode ToNode() const {
        PopupMenuNode n;
        if (IsSeparator()) {
            n.kind = PopupMenuNode::Separator;
        } else {
            n.kind = PopupMenuNode::Item;
            n.text = text;
            n.id = id;
            n.flags = flags;
        }
        return n;
    }
};

// Lays out a title and a flat item list into a menu tree: the title line (when
// the title is not empty) and a separator, then the items; a new submenu named
// after the group whenever an item's non-empty group differs from the current
// group name; an item with an empty group goes to the top level (and a grouped
// item after it with the same name as the current group stays there too).
struct PopupMenuLine {
    std::string group;
    PopupMenuNode node;
};
PopupMenuLayout LayoutPopupMenu(const std::string& title, const std::vector<PopupMenuLine>& lines,
                                int imageToolbar);
// Appends the title line and its separator to a menu.
void AppendPopupMenuTitle(std::vector<PopupMenuNode>& menu, const std::string& title);

template <class T>
class CPopupMenuBuilder {
public:
    using Item = CPopupMenuItem<T>;
    using Callback = typename Item::Callback;

    explicit CPopupMenuBuilder(T* owner) : owner_(owner) {}

    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& GetTitle() const { return title_; }
    void SetImageToolbar(int id) { imageToolbar_ = id; }
    int GetImageToolbar() const { return imageToolbar_; }

    // id 0 takes the next automatic id (from 1); an item without a callback or
    // added as not enabled is grayed.
    unsigned AddItem(const std::string& text, Callback callback, bool enabled = true,
                     unsigned id = 0, bool checked = false) {
        return AddItemInGroup(std::string(), text, std::move(callback), enabled, id, checked);
    }
    unsigned AddItemInGroup(const std::string& group, const std::string& text, Callback callback,
                            bool enabled = true, unsigned id = 0, bool checked = false) {
        Item it;
        it.text = text + popupmenu::kItemPadding;
        it.group = group;
        it.id = id == 0 ? nextId_++ : id;
        it.owner = owner_;
        it.flags = (!enabled || !callback) ? popupmenu::kGrayed : 0;
        if (checked) it.flags |= popupmenu::kChecked;
        it.callback = std::move(callback);
        items_.push_back(std::move(it));
        return items_.back().id;
    }
    void AddSeparator(const std::string& group = std::string()) {
        Item it;
        it.group = group;
        items_.push_back(std::move(it));
    }

    const std::vector<Item>& GetItems() const { return items_; }

    PopupMenuLayout Layout() const {
        std::vector<PopupMenuLine> lines;
        lines.reserve(items_.size());
        for (const Item& it : items_) lines.push_back({it.group, it.ToNode()});
        return LayoutPopupMenu(title_, lines, imageToolbar_);
    }

    // Shows the menu through the installed presenter at the screen point and
    // runs the chosen item's callback. Returns the chosen id (0: dismissed).
    unsigned Track(int x, int y) {
        unsigned chosen = GetPopupPresenter().Show(Layout(), x, y);
        Dispatch(chosen);
        return chosen;
    }

    // The first item with this id ends the search; its callback runs on its
    // owner when it has one. A dismissed menu (0) or the title never match.
    bool Dispatch(unsigned chosen) {
        if (chosen == 0 || chosen == popupmenu::kSeparatorId) return false;
        for (Item& it : items_) {
            if (it.id != chosen) continue;
            if ((it.flags & popupmenu::kGrayed) || !it.callback || !it.owner) return false;
            Callback cb = it.callback;  // the callback may outlive a rebuilt list
            cb(*it.owner);
            return true;
        }
        return false;
    }

private:
    T* owner_;
    std::vector<Item> items_;
    unsigned nextId_ = 1;
    std::string title_;
    int imageToolbar_ = 0;
};
