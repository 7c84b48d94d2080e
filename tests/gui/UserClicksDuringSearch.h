#pragma once
// A user who goes to another window while a tool key's search runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "platform/Progress.h"
#include "tests/gui/FocusCheck.h"
#include "tests/gui/GuiSteps.h"
#include "widgets/WaitDialog.h"

// Where the user clicks and how the test sees that the click took.
struct ClickPlace {
    std::function<std::optional<wxPoint>()> where;  // nothing: other windows cover the place
    std::function<bool()> active;                    // the clicked window is the active one
    std::string what;
};

// A control of the program's own.
inline ClickPlace ClickOn(wxWindow* control) {
    return {[control] { return gui::UncoveredPoint(control); },
            [control] {
                auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control));
                return top && top->IsActive();
            },
            Describe(control)};
}

// The search of a tool key that lasts until the user has clicked elsewhere:
// its first step, once the "Please wait..." window is in front, clicks the
// next search's place with a real click and goes on once the window manager
// made the clicked window the active one. The later searches run as usual.
class UserClicksDuringSearch : public IProgressFactory {
public:
    std::optional<ClickPlace> to;  // the next search's
    std::vector<std::string> failures;
    std::unique_ptr<IProgress> Create(const std::string& caption) override {
        return std::make_unique<Search>(caption, this, std::exchange(to, std::nullopt));
    }

private:
    class Search : public IProgress {
    public:
        Search(const std::string& caption, UserClicksDuringSearch* user, std::optional<ClickPlace> to)
            : real_(caption), user_(user), to_(std::move(to)) {}
        void SetRange(long long total) override { real_.SetRange(total); }
        bool Step(long long position) override {
            if (std::optional<ClickPlace> to = std::exchange(to_, std::nullopt)) GoTo(*to);
            return real_.Step(position);
        }
        bool Stopped() const override { return real_.Stopped(); }

    private:
        void GoTo(const ClickPlace& to) {
            wxDialog* wait = real_.Dialog().GetWindow();
            if (!::Within([&] { return wait && wait->IsShownOnScreen() && ActiveTopLevel() == wait; }, 3000,
                          "the wait window in front"))
                user_->failures.push_back("the wait window did not come in front");
            const std::optional<wxPoint> at = to.where();
            if (!at) {
                user_->failures.push_back("other windows cover " + to.what);
                return;
            }
            wxUIActionSimulator sim;
            sim.MouseMove(*at);
            ::Within([&] { return wxGetMousePosition() == *at; }, 2000, "the pointer there");
            sim.MouseClick();
            if (!::Within(to.active, 3000, to.what + " active"))
                user_->failures.push_back("the click did not activate " + to.what);
        }
        CWaitProgress real_;
        UserClicksDuringSearch* user_;
        std::optional<ClickPlace> to_;
    };
};
