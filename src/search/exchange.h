#pragma once
// Static exchange evaluation: what a capture wins or loses when both sides go on taking on its
// square with their least valuable man, each free to stop when going on would cost it. Pins
// and checks are not looked at, so the value is an estimate; it needs no search and no move.

#include "board/position.h"

// Material the side making `m` (a capture or promotion of the current position) gains by the
// exchange on m.To, in centipawns; negative when it loses.
int ExchangeValue(const Move& m);

// Whether the capture `m` loses material by the exchange. A capture of a man worth at least
// the capturing one never does, which settles most captures without the exchange worked out.
bool LosesExchange(const Move& m);

// Whether the side to move wins material by taking the man on `square` and going on with the
// exchange there (false when it cannot take it at all).
bool WinsByTaking(Square square);
