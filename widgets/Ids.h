#pragma once

// The shell's command, control and resource ids (namespace ids) live with the
// command table in the core.
#include "commands/CommandIds.h"
#include "commands/DocumentCommands.h"
