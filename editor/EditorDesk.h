#pragma once

#include <optional>
#include <string>
#include <utility>

#include "editor/EditHistory.h"
#include "editor/EditorDraft.h"

namespace glissade {

// The editor's work as it stands between scenes: the board, its undo history, the tool in
// hand, and what has been proven of it. The run keeps one (in its assets), so that the
// board is there as it was when Test's level is left, and nothing of it is global.
struct EditorDesk {
    EditorDraft draft = EditorDraft::Room(7, 7);
    EditHistory history;
    int tool = 0;
    int selected = -1;  // the square whose settings the panel shows; -1 none
    // The board as it stood when it was last solved in Test, and in how many moves: a board
    // may be saved only while it is that one (undoing back to it counts).
    std::optional<EditorDraft> solved;
    int solvedMoves = 0;
    // The guid of the player's level being edited, once saved; empty for a new one.
    std::string levelGuid;
    // The code of a level opened from a code (pasted in, or a link), offered to be kept
    // when its play is left; and the line My levels shows next, of what was done last.
    std::string offeredCode;
    std::string notice;

    // A fresh board, or one of the player's levels opened to be changed (`guid`).
    void Open(EditorDraft board, std::string guid) {
        draft = std::move(board);
        history.Clear();
        selected = -1;
        solved.reset();
        solvedMoves = 0;
        levelGuid = std::move(guid);
    }

    bool Solved() const { return solved && *solved == draft; }
};

}  // namespace glissade
