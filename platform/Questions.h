#pragma once
#include <functional>
#include <memory>

#include "platform/ServiceSlot.h"

// The questions open now: message boxes, dialogs, sheets and menus, each of
// which runs an event loop of its own in which timers, idle steps and the
// clipboard's answers still arrive. Work that changes what the user looks at
// behind a question (data a clipboard owner sends late, the checks after an
// open) waits until the questions opened since it was asked for have closed.
// The shell installs its own count; the default knows of none.
class IOpenQuestions {
public:
    virtual ~IOpenQuestions() = default;
    // How many boxes, dialogs, sheets and menus are open, one over another.
    virtual int Depth() const = 0;
};
template <> std::shared_ptr<IOpenQuestions> MakeDefaultService<IOpenQuestions>();

namespace questions {
// The questions open now (0 without a shell).
int Depth();
// Runs work now when at most depth questions are open; otherwise holds it
// (in the order given) until RunHeld finds no more open.
void WhenAtMost(int depth, std::function<void()> work);
// Runs the held work that may run now, in order; work that opens a question
// of its own leaves what follows it held. The shell calls it at each idle
// step.
void RunHeld();
// How much work is held.
size_t HeldCount();
// Forgets the held work (the shell ends; tests).
void DropHeld();
}  // namespace questions
