#pragma once
// The coloured text board of the text dialogue.

extern bool BoardRotated;  // show the board from Black's side (ROTATE toggles it)

// Prints the board in text mode; `brief` leaves out the four detail lines.
void ShowBoard(bool brief);
