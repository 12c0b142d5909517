#pragma once

#include <string>

namespace glissade {

// What a level tester reports to whoever runs it: the problems it finds, and that it has
// finished. A tester calls TestCompleted exactly once per test, whatever happened, so the
// runner may wait for it without a time limit of its own.
class ITestController {
  public:
    virtual ~ITestController() = default;
    virtual void LogProblem(const std::string& problemText) = 0;
    virtual void TestCompleted() = 0;
};

}  // namespace glissade
