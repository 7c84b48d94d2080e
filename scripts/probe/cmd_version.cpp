/*
 * Registers a version command that prints MEMORA_VERSION and returns 0.
 */
#include <cstdio>

#include "scripts/probe/Probe.h"

static ProbeCommand versionCmd("version", "version", [](const std::vector<std::string>&) {
    std::printf("memora-probe %s\n", MEMORA_VERSION);
    return 0;
});
