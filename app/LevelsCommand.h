#pragma once

namespace glissade {

// Prints the catalogue's levels in play order as a table: name, title, stage and the
// gadgets each uses.
int RunLevels();

}  // namespace glissade
