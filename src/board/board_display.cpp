// The coloured text board. It is shown only in the text dialogue and goes straight to standard
// output: a GUI would read its lines as protocol.

#include "board/board_display.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/position.h"
#include "shell/channels.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// ANSI colour numbers.
constexpr int AnsiRed = 1, AnsiYellow = 3, AnsiBlue = 4, AnsiWhite = 7;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

bool BoardRotated = false;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Colours are written only to a terminal; a pipe gets the plain board.
bool UseColours() {
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    return terminal;
}

// Text colour and background of one square; the text colour is bright for White's pieces.
void SquareColours(int text, bool brightText, int background, bool brightBackground) {
    if (!UseColours()) return;
    Write("\x1b[" + std::to_string((brightText ? 90 : 30) + text) + ";" +
          std::to_string((brightBackground ? 100 : 40) + background) + "m");
}

// Back to bright white on black.
void NormalColours() {
    if (UseColours()) Write("\x1b[97;40m");
}

void WriteSquare(Square square, bool lastMoveSquare) {
    const PieceCode code = Board[square];
    // Light squares (file + rank odd) white, dark squares grey, last move's squares yellow.
    const bool light = (FileOf(square) + RankOf(square)) % 2 == 1;
    const int background = lastMoveSquare ? AnsiYellow : AnsiWhite;
    const bool brightBackground = lastMoveSquare || light;
    char symbol = KindLetters[KindOf(code)];
    if (code < 0) symbol = static_cast<char>(symbol - 'A' + 'a');
    if (code == Empty)
        SquareColours(background, brightBackground, background, brightBackground);
    else if (code > 0)
        SquareColours(AnsiBlue, true, background, brightBackground);
    else
        SquareColours(AnsiRed, false, background, brightBackground);
    Write(std::string(1, symbol) + " ");
    NormalColours();
}

std::string CastlingState(Square king, Square kingRook, Square queenRook) {
    std::string state;
    if (TouchCount[king] == 0 && TouchCount[kingRook] == 0) state += "0-0  ";
    if (TouchCount[king] == 0 && TouchCount[queenRook] == 0) state += "0-0-0";
    return state;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ShowBoard(bool brief) {
    if (!TextMode() || !OutputEnabled) return;
    const bool lastMoveShown = HistoryLength > HistoryStart;
    const Move& last = GameRecord[HistoryLength].Played;
    Write("\n");
    for (int row = 0; row < 8; ++row) {
        const int rank = BoardRotated ? row + 1 : 8 - row;
        Write(std::to_string(rank) + "  ");
        for (int column = 0; column < 8; ++column) {
            const int file = BoardRotated ? 8 - column : column + 1;
            const Square square = 10 * (rank + 1) + file;
            WriteSquare(square, lastMoveShown && (square == last.From || square == last.To));
        }
        if (rank == 1) Write("<- white");
        if (rank == 8) Write("<- black");
        Write("\n");
    }
    std::string files = "  ";
    for (int column = 0; column < 8; ++column) {
        files += ' ';
        files += static_cast<char>(BoardRotated ? 'h' - column : 'a' + column);
    }
    Write(files + "\n\n");
    Write(std::to_string(HalfMoveCount / 2 + 1) + "." +
          (SideToMove == White ? " {white has to move}" : ".. {black has to move}") + "\n\n");
    if (!brief) {
        Write("material value = " + std::to_string(MaterialBalance[Ply]) + "\n");
        Write("Enpassant-location = " + SquareName(EnPassantSquare[Ply]) + "\n");
        Write("casteling state black = " + CastlingState(E8, H8, A8) + "\n");
        Write("casteling state white = " + CastlingState(E1, H1, A1) + "\n");
    }
    std::fflush(stdout);
}
