#pragma once

#include <functional>
#include <string>

// The frame loop of a browser build: a page may not loop, it is called back.
namespace platform::web {

// Calls `frame` at every animation frame the browser gives the page (the display's rate,
// 60 a second on most screens, none while the tab is hidden) until it returns false or
// throws; what it throws is shown on the page. Returns at once: the browser calls the
// frames after main() has returned, and `frame` owns what they need.
void RunMainLoop(std::function<bool()> frame);

// Lets the page's scripts ask the game a question by name: Module.glissadeQuery(name)
// gives what `answer` returns, until this is destroyed. The browser tests read the game's
// state this way.
class PageQuery {
  public:
    PageQuery(std::string name, std::function<std::string()> answer);
    PageQuery(const PageQuery&) = delete;
    PageQuery& operator=(const PageQuery&) = delete;
    ~PageQuery();

    // Called from the page's script through the exported glissade_page_query.
    const char* Answer();

  private:
    std::string name_;
    std::function<std::string()> answer_;
    std::string last_;
};

}  // namespace platform::web
