#pragma once

#include <optional>
#include <string>

namespace glissade {

// A level made for this session alone (the day's puzzle, a level of an endless run). Its
// results go here and never into the save game, whose levels are the catalogue's; the
// level controller asks it where Next and a restart lead.
class IGeneratedPlay {
  public:
    virtual ~IGeneratedPlay() = default;

    // Solved in `moves`.
    virtual void Solved(int moves) = 0;
    // The player asked to play the level again; gives false when that ends the play (the
    // controller then leaves for the home screen instead).
    virtual bool Restarted() = 0;
    // The player left the level unsolved.
    virtual void Left() = 0;

    // Whether Next has a level to go to, and whether it is made yet: Next waits for it
    // (it is made while the level is played, so it seldom has to).
    virtual bool HasNext() const = 0;
    virtual bool NextReady() const = 0;
    // Makes the next level the one its scene builds; gives that scene's build index.
    virtual int TakeNext() = 0;

    // The completion dialog's two lines under the moves: what was done, and the best.
    virtual std::string CompletionMessage() const = 0;
    virtual std::string CompletionBest() const = 0;
};

}  // namespace glissade
