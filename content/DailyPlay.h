#pragma once

#include <memory>

#include "engine/core/CalendarDay.h"
#include "flow/IGeneratedPlay.h"

namespace glissade {

class GameSession;

// The day's puzzle as the level controller plays it: a solve goes into the daily record
// (the day's best and the streak), and Next leads home.
class DailyPlay : public IGeneratedPlay {
  public:
    DailyPlay(std::shared_ptr<GameSession> session, engine::CalendarDay day, int par);

    void Solved(int moves) override;
    bool Restarted() override { return true; }
    void Left() override {}
    bool HasNext() const override { return false; }
    bool NextReady() const override { return false; }
    int TakeNext() override;
    std::string CompletionMessage() const override;
    std::string CompletionBest() const override;

  private:
    std::shared_ptr<GameSession> session_;
    engine::CalendarDay day_;
    int par_;
};

}  // namespace glissade
