#include "app/Options.h"

#include "engine/core/Random.h"
#include "engine/io/Files.h"

namespace glissade {

std::filesystem::path ApplyCommonOptions(const CommonOptions& options) {
    if (options.seed)
        engine::SeedRandom(*options.seed);
    return engine::ResolveDataFolder(options.dataDir);
}

}  // namespace glissade
