#pragma once

namespace glissade {

// A gadget that a switch circuit turns on and off.
class ISwitchable {
  public:
    virtual ~ISwitchable() = default;
    virtual void Switch(bool state) = 0;
};

}  // namespace glissade
