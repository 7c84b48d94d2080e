#include "platform/Questions.h"

#include <deque>
#include <utility>

namespace {
class NoQuestions : public IOpenQuestions {
public:
    int Depth() const override { return 0; }
};

struct Held {
    int depth;
    std::function<void()> work;
};

std::deque<Held>& HeldWork() {
    static std::deque<Held> held;
    return held;
}
}  // namespace

template <>
std::shared_ptr<IOpenQuestions> MakeDefaultService<IOpenQuestions>() {
    return std::make_shared<NoQuestions>();
}

namespace questions {

int Depth() { return GetService<IOpenQuestions>().Depth(); }

void WhenAtMost(int depth, std::function<void()> work) {
    if (!work) return;
    // Work held before waits for its questions too: nothing overtakes it.
    if (HeldWork().empty() && Depth() <= depth) {
        work();
        return;
    }
    HeldWork().push_back({depth, std::move(work)});
    RunHeld();
}

void RunHeld() {
    // Work running now may open a question (a box) whose loop comes here
    // again: each piece is taken off the list before it runs.
    static bool running = false;
    if (running) return;
    running = true;
    struct Reset {
        ~Reset() { running = false; }
    } reset;
    std::deque<Held>& held = HeldWork();
    while (!held.empty() && Depth() <= held.front().depth) {
        std::function<void()> work = std::move(held.front().work);
        held.pop_front();
        work();
    }
}

size_t HeldCount() { return HeldWork().size(); }

void DropHeld() { HeldWork().clear(); }

}  // namespace questions
