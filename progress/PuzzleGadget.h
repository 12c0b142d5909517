#pragma once

// The gadget kinds and their unlock names come from the one gadget table.
#include "core/model/GadgetTable.h"
