#pragma once

#include <string>

#include "engine/input/InputState.h"

// The page the game runs in, in a browser build: what the game asks of the browser around
// its canvas. Only the browser build has these.
namespace platform::web {

// The screen's density in dots an inch, as the game's layout should take it: a CSS pixel
// is a 96th of an inch on a desktop screen and about a 160th on a phone's touch screen,
// and the device pixel ratio gives the dots in one.
float ScreenDpi();

// The screen's safe-area insets (a notch, rounded corners, a home bar) in canvas pixels.
engine::ScreenInsets SafeArea();

// Whether the browser's back (a phone's back gesture or button, the browser's back button)
// was pressed since the last call. The page keeps an entry of its own in the history, so
// that back comes to the game instead of leaving the page.
bool TakeBackPress();

// Leaves the page, as the browser's back would have done had the game not kept it: the
// nearest a page comes to putting the game in the background.
void LeaveThroughHistory();

// Notes that a frame has been drawn and how long its work took, in milliseconds. The page
// keeps the time of the first frame since it began loading, the work of the latest frames
// and the longest once it has drawn for a second, for whoever looks (the browser tests do).
void RecordFrame(double workMs);

// Hands a link to the browser's share sheet, or where there is none puts it on the
// clipboard; false when neither is there.
bool ShareLink(const std::string& title, const std::string& url);
// Puts text on the clipboard; false when the browser has no clipboard for the page.
bool CopyText(const std::string& text);
// A line the player pastes or types into the browser's prompt, starting from `current`
// (empty when cancelled): a page cannot read the clipboard there and then, and a phone shows
// its keyboard for the prompt.
std::string AskText(const std::string& question, const std::string& current = "");
// The page's address without its fragment, and the fragment without its '#'.
std::string PageAddress();
std::string PageFragment();

// Buzzes the phone for this many milliseconds where the browser allows it (a page the
// player has touched, on a device with a vibrator); nothing elsewhere.
void Vibrate(int milliseconds);

// Whether the system asks for less motion (prefers-reduced-motion).
bool PrefersReducedMotion();

// Whether the browser offers to install the page as an app just now, and takes the offer
// up: the browser asks the player.
bool InstallOffered();
void OfferInstall();

// Shows a message over the page (the game could not start) and in the console.
void ShowFailure(const char* message);

}  // namespace platform::web
