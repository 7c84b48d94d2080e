/*
 * Builds and searches the model of a popup menu. LayoutPopupMenu turns a flat list of lines into
 * top-level items, optionally headed by a disabled default title and a separator, and gathers
 * lines that share a group into submenus. Find looks up top-level items by text, and FindId looks
 * up choosable items by id at every submenu depth.
 */
#include "model/PopupMenuBuilder.h"

namespace {
// Searches depth first: a submenu's children are searched before the items after it, so the first
// match in menu order wins.
const PopupMenuNode* FindIdIn(const std::vector<PopupMenuNode>& nodes, unsigned id) {
    for (const PopupMenuNode& n : nodes) {
        if (n.kind == PopupMenuNode::Submenu) {
            if (const PopupMenuNode* f = FindIdIn(n.children, id)) return f;
        } else if (n.kind == PopupMenuNode::Item && n.id == id && n.IsChoosable()) {
            return &n;
        }
    }
    return nullptr;
}

}  // namespace

template <> std::shared_ptr<IPopupPresenter> MakeDefaultService<IPopupPresenter>() {
    return std::make_shared<DismissingPopupPresenter>();
}

// Only trailing spaces are removed; text made only of spaces becomes empty. Find uses it so that
// the padded title still matches its bare text.
std::string StripMenuPadding(const std::string& text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Top level only: items inside submenus are never found by text.
const PopupMenuNode* PopupMenuLayout::Find(const std::string& text) const {
    for (const PopupMenuNode& n : items) {
        if (n.kind == PopupMenuNode::Separator) continue;
        if (n.text == text || StripMenuPadding(n.text) == text) return &n;
    }
    return nullptr;
}

const PopupMenuNode* PopupMenuLayout::FindId(unsigned id) const { return FindIdIn(items, id); }

void AppendPopupMenuTitle(std::vector<PopupMenuNode>& menu, const std::string& title) {
    PopupMenuNode t;
    t.kind = PopupMenuNode::Item;
    t.text = title + popupmenu::kTitlePadding;
    t.id = popupmenu::kTitleId;
    t.flags = popupmenu::kDisabled;
    t.isDefault = true;
    menu.push_back(std::move(t));
    PopupMenuNode sep;
    sep.kind = PopupMenuNode::Separator;
    menu.push_back(std::move(sep));
}

// Each line goes into the submenu opened for its group. Each change to a different non-empty group
// opens a new submenu, so groups A, B, A yield two submenus named A. A line without a group goes
// back to the top level.
PopupMenuLayout LayoutPopupMenu(const std::string& title, const std::vector<PopupMenuLine>& lines,
                                int imageToolbar) {
    PopupMenuLayout layout;
    layout.imageToolbar = imageToolbar;
    if (!title.empty()) AppendPopupMenuTitle(layout.items, title);

    std::string currentGroup;
    // Index of the current target submenu among the top-level items; -1: top level.
    long target = -1;
    for (const PopupMenuLine& line : lines) {
        if (!line.group.empty() && line.group != currentGroup) {
            currentGroup = line.group;
            PopupMenuNode sub;
            sub.kind = PopupMenuNode::Submenu;
            sub.text = line.group;
            layout.items.push_back(std::move(sub));
            target = static_cast<long>(layout.items.size()) - 1;
        } else if (line.group.empty()) {
            target = -1;
        }
        if (target < 0)
            layout.items.push_back(line.node);
        else
            layout.items[static_cast<size_t>(target)].children.push_back(line.node);
    }
    return layout;
}
