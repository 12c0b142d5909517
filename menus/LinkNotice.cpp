/*
 * Turns a failed link into a line of text the player can act on. The failure arrives in two ways,
 * both ending in LinkFailed: a direct call from a caller whose link was refused, or the platform's
 * urlOpenFailed event, heard while this component is enabled.
 */
#include "menus/LinkNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace glissade {

void LinkNotice::RemapReferences(engine::ReferenceRemap& remap) {
    remap(Text);
}

std::string LinkNotice::NoticeFor(const std::string& url) {
    constexpr std::string_view kMail = "mailto:";
    if (url.starts_with(kMail)) {
        std::string address = url.substr(kMail.size());
        // Cuts off the query, such as a subject, leaving the bare address; without a question mark
        // find gives npos and the whole text stays.
        address = address.substr(0, address.find('?'));
        return "Could not open a mail program - write to " + address;
    }
    std::string address = url;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (address.starts_with(scheme))
            address = address.substr(scheme.size());
    }
    return "Could not open a browser - visit " + address;
}

void LinkNotice::LinkFailed(const std::string& url) {
    if (engine::UIText* text = Text.Get())
        text->text = NoticeFor(url);
}

bool LinkNotice::Shown() const {
    const engine::UIText* text = Text.Get();
    return text && !text->text.empty() && text->GetEntity().ActiveInHierarchy();
}

void LinkNotice::OnEnable() {
    const engine::Handle<LinkNotice> self = engine::HandleTo(this);
    // The callback holds a handle instead of this, so a call that comes after the component is
    // gone finds nothing and does nothing.
    token_ = GetEngine().Platform().urlOpenFailed.Subscribe([self](const std::string& url) {
        if (LinkNotice* live = self.Get())
            live->LinkFailed(url);
    });
    subscribed_ = true;
}

void LinkNotice::OnDisable() {
    // The flag guards the token, which means nothing until OnEnable has subscribed.
    if (subscribed_)
        GetEngine().Platform().urlOpenFailed.Unsubscribe(token_);
    subscribed_ = false;
}

}  // namespace glissade
