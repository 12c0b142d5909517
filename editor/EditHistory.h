#pragma once

#include <cstddef>
#include <vector>

#include "editor/EditorDraft.h"

namespace glissade {

// Undo and redo for the editor: the board as it stood before each edit. A board is a few
// kilobytes at most, so whole copies keep every kind of edit exact, pairs and wires too.
class EditHistory {
  public:
    // How many edits can be taken back; the oldest go first.
    static constexpr std::size_t kMostSteps = 200;

    // `before` is the board as it stood before an edit that changed it; a new edit
    // forgets what could have been redone.
    void Record(const EditorDraft& before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Each takes `current` to where it steps and gives whether there was a step.
    bool Undo(EditorDraft& current);
    bool Redo(EditorDraft& current);
    void Clear();

  private:
    std::vector<EditorDraft> undo_;
    std::vector<EditorDraft> redo_;
};

}  // namespace glissade
