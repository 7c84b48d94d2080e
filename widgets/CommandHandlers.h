#pragma once
#include <memory>

#include "commands/CommandTable.h"
#include "commands/gui/CommandUi.h"
#include "platform/ServiceSlot.h"

// Where a window or a menu of the program registers the handler of a command
// family (commands/CommandTable.h): the main window implements it and the
// shell installs it as a service while the main window lives. Until then the
// default takes the handlers and drops them, so a window made without the
// shell (a test, a tool) builds and runs without its menu commands.
class ICommandHandlers {
public:
    virtual ~ICommandHandlers() = default;
    virtual void AddCommandHandler(cmd::Family family, CommandFamilyHandler handler) = 0;
};

template <>
std::shared_ptr<ICommandHandlers> MakeDefaultService<ICommandHandlers>();
