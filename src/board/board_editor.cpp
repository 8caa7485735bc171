// The EDIT mode board editor. Pieces are placed on the board one line at a time; the piece
// lists, material and castling rights are rebuilt from the board when the editor ends.

#include "board/board_editor.h"

#include "board/board_display.h"
#include "board/fen.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

bool IllegalPositionFlag = false;

namespace {
int EditorColour = White;  // colour of the pieces placed next
}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void EmptyBoard() {
    for (int s = 0; s < 64; ++s) Board[SquareOf64[s]] = Empty;
    for (Square square : {A1, H1, E1, A8, H8, E8}) TouchCount[square] = 1;
}

// Men of `colour` other than kings, not counting the one on `skip`.
int MenBesideKings(int colour, Square skip) {
    int count = 0;
    for (int s = 0; s < 64; ++s) {
        const Square square = SquareOf64[s];
        const PieceCode code = Board[square];
        if (square != skip && code != Empty && (code > 0) == (colour == White) &&
            KindOf(code) != King)
            ++count;
    }
    return count;
}

void PlacePiece(const std::string& upper) {
    if (upper.size() < 3) return;
    const Square square = ParseSquare(upper.substr(1, 2));
    if (square == 0) return;
    const std::size_t kind = std::string(".PRBNQK").find(upper[0]);
    if (upper[0] == 'X') {
        Board[square] = Empty;
    } else if (kind != std::string::npos && kind >= 1) {
        // The piece list holds a king and 15 other men a side; a further man would overrun it.
        if (static_cast<int>(kind) != King && MenBesideKings(EditorColour, square) >= 15) {
            ConsoleLine(std::string("Error (too much ") +
                        (EditorColour == White ? "white" : "black") + " pieces): " + upper);
            return;
        }
        Board[square] = static_cast<int>(kind) * EditorColour;
        if (static_cast<int>(kind) == Queen) ++QueenCount[SideIndex(EditorColour)];
    }
}

int CountCode(PieceCode code) {
    int count = 0;
    for (int s = 0; s < 64; ++s)
        if (Board[SquareOf64[s]] == code) ++count;
    return count;
}

// Material of the edited board, as a set-up computes it.
void MaterialFromBoard() {
    int balance = 0, pieceMaterial = 0;
    for (int s = 0; s < 64; ++s) {
        const PieceCode code = Board[SquareOf64[s]];
        if (code == Empty) continue;
        const int value = PieceValue[KindOf(code)];
        balance += code > 0 ? value : -value;
        if (KindOf(code) != Pawn) pieceMaterial += value;
    }
    MaterialBalance[0] = SideToMove == White ? balance : -balance;
    PieceMaterial[0] = pieceMaterial;
}

void CastlingFromBoard() {
    if (CastelingAfterEdit) {
        for (Square square : {A1, H1}) TouchCount[square] = Board[square] == Rook ? 0 : 1;
        for (Square square : {A8, H8}) TouchCount[square] = Board[square] == -Rook ? 0 : 1;
        TouchCount[E1] = Board[E1] == King ? 0 : 1;
        TouchCount[E8] = Board[E8] == -King ? 0 : 1;
    } else {
        for (Square square : {A1, H1, A8, H8}) TouchCount[square] = 1;
    }
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void StartEdit() {
    // The game layer's set-up has reset what the search and the driver own for a new game; the
    // board starts from the initial position.
    NewGamePosition();
    IllegalPositionFlag = false;
    EditorColour = White;
    ShowBoard(true);
}

bool EditCommand(const std::string& upper, EditorHelpRoutine showHelp) {
    if (upper == ".") return false;
    if (upper == "#") {
        EmptyBoard();
    } else if (upper == "HELP") {
        if (showHelp) showHelp();
    } else if (upper == "C") {
        EditorColour = -EditorColour;
    } else {
        PlacePiece(upper);
    }
    ShowBoard(true);
    ConsoleLine(PositionToFen());
    return true;
}

void FinishEdit() {
    MaterialFromBoard();
    HalfMoveCount = SideToMove == Black ? 1 : 0;
    HistoryStart = HistoryLength = ForwardLimit = HalfMoveCount;
    const bool kingsOk = CountCode(King) == 1 && CountCode(-King) == 1;
    CheckFlag[HistoryLength] = 0;
    EnPassantSquare[0] = EnPassantSquare[1] = SetupEnPassantSquare = 0;
    CastlingFromBoard();
    if (!kingsOk) {
        IllegalPositionFlag = true;
        if (XboardMode)
            GuiLine(std::string("tellusererror ") + ProgramName +
                    " says \"ILLEGAL POSITION\" (each side must have one king)");
        else
            GuiLine("Error (Illegal position: each side must have one king)");
    }
    BuildPieceLists();
    if (kingsOk) CheckFlag[HistoryLength] = InCheck(SideToMove) ? 1 : 0;
    FiftyCount[0] = FiftyCount[HistoryLength] = 0;
    // The caller marks the opening book unusable for this game.
    StartFen = PositionToFen();
    ConsoleLine(StartFen);
}
