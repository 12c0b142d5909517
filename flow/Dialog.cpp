/*
 * Passes an animator's state changes on to the Dialog on the same entity, which is looked up again
 * at each callback, so the behaviours hold no pointer to it.
 */
#include "flow/Dialog.h"

#include "engine/animation/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"

namespace glissade {

namespace {
// Returns null after the warning; both callers test for it and then do nothing.
Dialog* DialogOf(engine::Animator& animator) {
    auto* dialog = animator.GetEntity().GetComponent<Dialog>();
    if (!dialog)
        engine::log::Warning("{}: a dialog behaviour on an entity with no dialog",
                             animator.GetEntity().Name());
    return dialog;
}
}  // namespace

void DialogActiveBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorState&) {
    if (Dialog* dialog = DialogOf(animator))
        dialog->DialogActive();
}

void DialogPreActiveBehaviour::OnStateExit(engine::Animator& animator,
                                           const engine::AnimatorState&) {
    if (Dialog* dialog = DialogOf(animator))
        dialog->DialogPreActive();
}

}  // namespace glissade
