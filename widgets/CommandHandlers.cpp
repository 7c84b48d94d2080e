/*
 * Supplies the default command-handler service: it accepts each registered family handler and
 * discards it.
 */
#include "widgets/CommandHandlers.h"

namespace {
class DroppedCommandHandlers : public ICommandHandlers {
public:
    void AddCommandHandler(cmd::Family, CommandFamilyHandler) override {}
};
}  // namespace

template <>
std::shared_ptr<ICommandHandlers> MakeDefaultService<ICommandHandlers>() {
    return std::make_shared<DroppedCommandHandlers>();
}
