#pragma once
// Who answers the device's back key (Escape on a desktop). The screens put a handler in use that
// closes their top panel; when it takes the key, the game stays in front. Without a handler, or
// when it declines (the main screen with nothing open), the game goes to the background.
#include <functional>

namespace gs::back_key {

// True when the key was used by the screens.
using Handler = std::function<bool()>;

// Puts a handler in use (an empty one clears it); returns a token to clear only one's own.
int Use(Handler handler);
void Clear(int token);
// Offers the key to the handler in use; false when there is none or it declined.
bool OfferToScreens();

}  // namespace gs::back_key
