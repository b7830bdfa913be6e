#include "game/services/BackKey.h"

#include <utility>

namespace gs::back_key {

namespace {
Handler& Current() {
  static Handler handler;
  return handler;
}
int& CurrentToken() {
  static int token = 0;
  return token;
}
int& NextToken() {
  static int next = 0;
  return next;
}
}  // namespace

int Use(Handler handler) {
  Current() = std::move(handler);
  CurrentToken() = ++NextToken();
  return CurrentToken();
}

void Clear(int token) {
  if (token != CurrentToken()) return;
  Current() = nullptr;
  CurrentToken() = 0;
}

bool OfferToScreens() {
  // A copy: the handler may close the screen that put it in use.
  const Handler handler = Current();
  return handler && handler();
}

}  // namespace gs::back_key
