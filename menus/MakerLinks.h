#pragma once

#include <string>

namespace glissade {

// Where the settings screen's links lead: the maker's page and support address
// (data/links.toml).
struct MakerLinks {
    std::string instagramPage;   // a web address
    std::string supportAddress;  // a mail address
};

}  // namespace glissade
