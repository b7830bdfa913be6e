#pragma once
// The autoplay bot's shopping on the main screen, through the same buttons a person presses.
// A simple, sound strategy: buy only what the coins pay for at the shown price; keep one free
// cell while cells can still be bought (a team is drawn while two or more cells are free, a
// cell is bought once at most one is); wait while a new team card is up, since the board
// takes no drags then.
namespace eng {
class Button;
}

namespace gs::app {

// True while a new team card is showing (being dealt, claimed or hiding).
bool ShopBusy();
// The buy button to press now, or none.
eng::Button* ChooseShopButton();

}  // namespace gs::app
