#pragma once

#include <memory>

#include "flow/IGeneratedPlay.h"

namespace glissade {

class GameSession;
class GeneratedLevels;

// A level of the endless run as the level controller plays it: a solve moves the run on
// and Next plays the level made meanwhile; leaving, or a fifth restart of one level, ends
// the run, and the best run is kept.
class EndlessPlay : public IGeneratedPlay {
  public:
    EndlessPlay(std::shared_ptr<GameSession> session, std::shared_ptr<GeneratedLevels> levels);

    void Solved(int moves) override;
    bool Restarted() override;
    void Left() override;
    bool HasNext() const override { return true; }
    bool NextReady() const override;
    int TakeNext() override;
    std::string CompletionMessage() const override;
    std::string CompletionBest() const override;

  private:
    std::shared_ptr<GameSession> session_;
    std::shared_ptr<GeneratedLevels> levels_;
};

}  // namespace glissade
