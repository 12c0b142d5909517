#pragma once

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <string>

namespace glissade {

// CLI11's own validators describe themselves in its notation ("INT in [1 - 100]"); these
// say what they take in words, in the help and in the error alike.
template <typename Number>
CLI::Validator WholeNumber(Number least, Number most) {
    return CLI::Validator(
        [least, most](std::string& text) {
            Number value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error == std::errc() && end == text.data() + text.size() && value >= least &&
                value <= most)
                return std::string();
            return fmt::format("takes a whole number from {} to {}, not '{}'", least, most, text);
        },
        "");
}

// A number of positions the solver can keep in the memory this run may take; checked after
// WholeNumber.
CLI::Validator StatesThatFit();
// A window or picture size, WIDTHxHEIGHT.
CLI::Validator Size();
// "on" or "off" in any case, given on as "on" and off as "off".
CLI::Validator OnOff();

}  // namespace glissade
