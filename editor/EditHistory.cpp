/*
 * Keeps two stacks of whole boards, newest at the back: a step pushes the board in hand onto one
 * and takes the back of the other, so undo and redo mirror each other.
 */
#include "editor/EditHistory.h"

#include <utility>

namespace glissade {

void EditHistory::Record(const EditorDraft& before) {
    undo_.push_back(before);
    if (undo_.size() > kMostSteps)
        undo_.erase(undo_.begin());
    redo_.clear();
}

bool EditHistory::Undo(EditorDraft& current) {
    if (undo_.empty())
        return false;
    // The board in hand must be saved before the next line overwrites it.
    redo_.push_back(std::move(current));
    current = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool EditHistory::Redo(EditorDraft& current) {
    if (redo_.empty())
        return false;
    undo_.push_back(std::move(current));
    current = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void EditHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace glissade
