#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIText.h"

namespace glissade {

// A line on the settings screen that says when a link could not be opened, with the
// address, so that the player can type it: shown when the device refuses the link at
// once, or when its opener fails afterwards.
class LinkNotice : public engine::ComponentBase<LinkNotice> {
  public:
    engine::Handle<engine::UIText> Text;

    // "Could not open a browser - visit example.com/page" for a web address, "Could not
    // open a mail program - write to help@example.com" for a mail link.
    static std::string NoticeFor(const std::string& url);

    void LinkFailed(const std::string& url);
    // Whether the notice is up, and what it says.
    bool Shown() const;

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    engine::Event<const std::string&>::Token token_ = 0;
    bool subscribed_ = false;
};

}  // namespace glissade
