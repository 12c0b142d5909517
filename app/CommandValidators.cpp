/*
 * Builds option checks for CLI11 in which an empty string accepts the typed text and any other
 * string is the error shown.
 */
#include "app/CommandValidators.h"

#include <cstddef>
#include <optional>

#include "play/Options.h"

namespace glissade {

CLI::Validator StatesThatFit() {
    return CLI::Validator(
        [](std::string& text) {
            std::size_t states = 0;
            std::from_chars(text.data(), text.data() + text.size(), states);
            return MaxStatesProblem(states);
        },
        "");
}

CLI::Validator Size() {
    return CLI::Validator([](std::string& text) { return SizeProblem(text); }, "");
}

CLI::Validator OnOff() {
    return CLI::Validator(
        [](std::string& text) {
            const std::optional<bool> on = ParseOnOff(text);
            if (!on)
                return fmt::format("takes on or off, not '{}'", text);
            // The text is passed by reference, so this changes what CLI11 goes on to store in the
            // option.
            text = *on ? "on" : "off";
            return std::string();
        },
        "");
}

}  // namespace glissade
