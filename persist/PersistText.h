#pragma once
// The bounds of stored statistics belong to the entry (model/StoredBounds.h).
#include "model/StoredBounds.h"
