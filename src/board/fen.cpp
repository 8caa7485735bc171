// FEN set-up and the FEN of the current position. The set-up works on a scratch record and
// commits it only when the whole text has been checked, so a rejected text never leaves a
// half-built position behind: it leaves a fresh game in the initial position. The same check
// alone (FenRefusal) touches nothing, for callers that keep the game when a text is refused.

#include "board/fen.h"

#include <algorithm>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "params/parameters.h"
#include "shell/text.h"

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The position being read: only committed when every check has passed.
struct ScratchPosition {
    std::array<PieceCode, 120> board;
    std::array<std::array<int, 7>, 2> count;  // [side][kind] pieces placed
    std::array<int, 2> pieces;                // pieces placed per side, kings included
    int side = White;
    Square enPassant = 0;
    std::string granted = "0000";  // castling K, Q, k, q: '1' when granted
    int halfMoveNumber = 0;
    int clock = 0;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

std::string FenError;
std::string FenWarning;
std::string StartFen;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void ResetForSetup() {
    // The board part of a new game. The hash tables, the search statistics and the time
    // control belong to the search and the driver: the game layer's set-up resets them.
    NewGamePosition();
}

// Reads the placement field; returns the error reason or "".
std::string ReadPlacement(const std::string& field, ScratchPosition& pos) {
    int column = 1, row = 9;
    for (char c : field) {
        std::string error;
        if (c == '/') {
            if (row < 3) error = "too much \"/\" characters";
            --row;
            column = 1;
        } else if (c >= '1' && c <= '8') {
            column += c - '0';
        } else {
            static const std::string Letters = "PRBNQK";
            const std::size_t upper = Letters.find(c);
            const std::size_t lower = Letters.find(static_cast<char>(c - 'a' + 'A'));
            const bool isUpper = c >= 'A' && c <= 'Z' && upper != std::string::npos;
            const bool isLower = c >= 'a' && c <= 'z' && lower != std::string::npos;
            if (!isUpper && !isLower) {
                error = "illegal character in FEN string";
            } else {
                const int kind = static_cast<int>(isUpper ? upper : lower) + 1;
                const int side = isUpper ? White : Black;
                pos.board[10 * row + column] = kind * side;
                ++pos.count[SideIndex(side)][kind];
                ++pos.pieces[SideIndex(side)];
                if (kind == Pawn && (row == 2 || row == 9)) error = "pawn in row 1 or 8";
                ++column;
            }
        }
        if (error.empty() && column > 9) error = "too much pieces or empty fields in a row";
        if (!error.empty()) return error;
    }
    if (row != 2 || column != 9) return "incomplete FEN string";
    return "";
}

// The piece-count checks, in their fixed order; returns the first failure or "".
std::string CheckPieceCounts(const ScratchPosition& pos) {
    const auto& w = pos.count[0];
    const auto& b = pos.count[1];
    if (pos.pieces[0] + pos.pieces[1] >= 33) return "too much pieces";
    if (pos.pieces[0] >= 17) return "too much white pieces";
    if (pos.pieces[1] >= 17) return "too much black pieces";
    if (w[King] != 1 || b[King] != 1) return "illegal number of kings";
    const char* names[2] = {"white", "black"};
    for (int s = 0; s < 2; ++s) {
        const auto& c = pos.count[s];
        const std::string side = names[s];
        if (c[Pawn] >= 9) return "too much " + side + " pawns";
        if (c[Pawn] + c[Knight] >= 11) return "illegal number of " + side + " pawns or knights";
        if (c[Pawn] + c[Bishop] >= 11) return "illegal number of " + side + " pawns or bishops";
        if (c[Pawn] + c[Rook] >= 11) return "illegal number of " + side + " pawns or rooks";
        if (c[Pawn] + c[Queen] >= 10) return "illegal number of " + side + " pawns or queens";
    }
    for (int s = 0; s < 2; ++s) {
        const auto& c = pos.count[s];
        if (c[Pawn] > 16 - (c[Knight] + c[Bishop] + c[Rook] + c[Queen]))
            return std::string("illegal number of ") + names[s] + " pieces";
    }
    return "";
}

// Takes the next field of `rest` up to a blank; `rest` keeps what follows the blank.
std::string NextField(std::string& rest) {
    const std::size_t blank = rest.find(' ');
    std::string field = TrimText(rest.substr(0, blank));
    rest = blank == std::string::npos ? "" : TrimText(rest.substr(blank + 1));
    return field;
}

std::string ReadCastling(const std::string& field, ScratchPosition& pos) {
    if (field == "-") return "";
    struct Right {
        char Letter;
        Square Rook, King;
        PieceCode RookCode;
        const char* Warning;
    };
    static constexpr Right Rights[4] = {
        {'K', H1, E1, Rook, "white king side castling is not possible"},
        {'Q', A1, E1, Rook, "white queen side castling is not possible"},
        {'k', H8, E8, -Rook, "black king side castling is not possible"},
        {'q', A8, E8, -Rook, "black queen side castling is not possible"},
    };
    for (char c : field) {
        bool known = false;
        for (int i = 0; i < 4; ++i) {
            const Right& r = Rights[i];
            if (c != r.Letter) continue;
            known = true;
            const PieceCode king = r.RookCode > 0 ? King : -King;
            if (pos.board[r.Rook] == r.RookCode && pos.board[r.King] == king)
                pos.granted[i] = '1';
            else
                FenWarning = r.Warning;
        }
        if (!known) return "wrong character in casteling rights";
    }
    return "";
}

std::string ReadEnPassant(const std::string& field, ScratchPosition& pos) {
    if (field == "-") return "";
    const Square target = ParseSquare(UpperCase(field));
    const int rank = RankOf(target);
    const auto& b = pos.board;
    if (target == 0 || (rank != 3 && rank != 6)) return "illegal ep target";
    if (rank == 3 && b[target + 10] != Pawn) return "illegal ep target";
    if (rank == 6 && b[target - 10] != -Pawn) return "illegal ep target";
    const bool capturable = rank == 3 ? (b[target + 9] == -Pawn || b[target + 11] == -Pawn)
                                      : (b[target - 9] == Pawn || b[target - 11] == Pawn);
    // A target behind the side to move, or one that is occupied, cannot come from a double
    // step the opponent just made; capturing there would destroy a piece, so it is dropped.
    const bool fitsSide = (rank == 3) == (pos.side == Black) && b[target] == Empty;
    if (!capturable || !fitsSide) {
        FenWarning = "ep capture is not possible";
        return "";
    }
    pos.enPassant = target;
    return "";
}

// The half-move clock and the full-move number give the half-move number of the position.
void ReadCounters(std::string rest, ScratchPosition& pos) {
    if (rest.empty()) return;
    const std::string clockText = NextField(rest);
    const std::string moveText = NextField(rest);
    if (moveText.empty() || moveText[0] < '1' || moveText[0] > '9') return;
    if (clockText.empty() || clockText[0] < '0' || clockText[0] > '9') return;
    int moveNumber = 0, clock = 0;
    if (!TextToInt(moveText, moveNumber)) return;
    if (!TextToInt(clockText, clock)) return;
    // Computed wide: a move number near the int range must reach the "too high" check rather
    // than overflow. That check refuses anything beyond the game history.
    const long long halfMoveNumber = 2LL * moveNumber - (pos.side == Black ? 1 : 2);
    pos.halfMoveNumber = static_cast<int>(std::clamp(halfMoveNumber, 0LL, MaxHistoryLength + 1LL));
    // No game is longer than the history, so a longer clock says no more; held there, it
    // cannot overflow as the moves of the game and the search count on from it.
    pos.clock = std::min(clock, MaxHistoryLength);
    if (pos.halfMoveNumber - pos.clock < 1) pos.halfMoveNumber = 0;
}

// Reads the fields after the placement; returns the error reason or "".
std::string ReadOtherFields(std::string rest, ScratchPosition& pos) {
    const char side = rest.empty() ? ' ' : static_cast<char>(UpperCase(rest.substr(0, 1))[0]);
    if (side != 'W' && side != 'B') return "wrong character for side to move";
    pos.side = side == 'W' ? White : Black;
    rest = rest.substr(1);
    if (rest.find(' ') == std::string::npos) return "incomplete FEN string";
    rest = TrimText(rest);
    std::string error = ReadCastling(NextField(rest), pos);
    if (error.empty()) error = ReadEnPassant(NextField(rest), pos);
    if (!error.empty()) return error;
    ReadCounters(rest, pos);
    // The game history has room for half-moves 0..1000 only.
    if (pos.halfMoveNumber > MaxHistoryLength) return "move number too high";
    return "";
}

// Whether the king of `side` stands attacked on the scratch board (10x12 squares: +10 is one
// rank up, +1 one file to the right).
bool ScratchInCheck(const ScratchPosition& pos, int side) {
    const auto& b = pos.board;
    Square king = 0;
    for (Square s = A1; s <= H8; ++s)
        if (b[s] == King * side) king = s;
    if (king == 0) return false;
    const int them = -side;
    // A pawn of theirs attacks diagonally forward, toward our side of the board.
    if (b[king + 9 * side] == Pawn * them || b[king + 11 * side] == Pawn * them) return true;
    static constexpr int KnightSteps[8] = {8, 12, 19, 21, -8, -12, -19, -21};
    static constexpr int KingSteps[8] = {1, -1, 10, -10, 9, 11, -9, -11};
    for (int step : KnightSteps)
        if (b[king + step] == Knight * them) return true;
    for (int step : KingSteps)
        if (b[king + step] == King * them) return true;
    for (int i = 0; i < 8; ++i) {
        const int step = KingSteps[i];
        const int slider = i < 4 ? Rook : Bishop;  // the first four steps are straight
        Square s = king + step;
        while (b[s] == Empty) s += step;
        if (b[s] == slider * them || b[s] == Queen * them) return true;
    }
    return false;
}

// Reads the whole text onto the scratch position; the reason it is refused for, or "". Only
// FenWarning is touched outside the scratch position.
std::string ReadFen(const std::string& text, ScratchPosition& pos) {
    pos.board.fill(OffBoard);
    for (int s = 0; s < 64; ++s) pos.board[SquareOf64[s]] = Empty;
    pos.count = {};
    pos.pieces = {0, 0};
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return "illegal FEN string: " + text;
    std::string error = ReadPlacement(TrimText(text.substr(0, blank)), pos);
    if (error.empty()) error = CheckPieceCounts(pos);
    if (error.empty()) error = ReadOtherFields(TrimText(text.substr(blank + 1)), pos);
    if (!error.empty()) return error;
    if (pos.side == White && ScratchInCheck(pos, Black))
        return "white to move but black king in check";
    if (pos.side == Black && ScratchInCheck(pos, White))
        return "black to move but white king in check";
    return "";
}

void CommitPosition(const ScratchPosition& pos) {
    SideToMove = pos.side;
    EnPassantSquare[0] = EnPassantSquare[1] = SetupEnPassantSquare = pos.enPassant;
    TouchCount[E1] = pos.board[E1] == King ? 0 : 1;
    TouchCount[E8] = pos.board[E8] == -King ? 0 : 1;
    TouchCount[H1] = pos.granted[0] == '1' ? 0 : 1;
    TouchCount[A1] = pos.granted[1] == '1' ? 0 : 1;
    TouchCount[H8] = pos.granted[2] == '1' ? 0 : 1;
    TouchCount[A8] = pos.granted[3] == '1' ? 0 : 1;
    Board = pos.board;
    BuildPieceLists();
    HalfMoveCount = HistoryLength = HistoryStart = pos.halfMoveNumber;
    FiftyCount[HistoryLength] = pos.clock;
    CheckFlag.fill(0);
    RecountMaterial();
    CheckFlag[HistoryLength] = InCheck(SideToMove) ? 1 : 0;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool SetupFromFen(const std::string& input) {
    FenError.clear();
    FenWarning.clear();
    ResetForSetup();
    ScratchPosition pos;
    FenError = ReadFen(TrimText(input), pos);
    if (!FenError.empty()) return false;
    CommitPosition(pos);
    SetLazyMargins();
    StartFen = PositionToFen();
    return true;
}

std::string FenRefusal(const std::string& input) {
    const std::string warning = FenWarning;
    ScratchPosition pos;
    const std::string reason = ReadFen(TrimText(input), pos);
    FenWarning = warning;
    return reason;
}

std::string PositionToFen() {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) {
            const PieceCode code = Board[10 * (rank + 1) + file];
            if (code == Empty) {
                if (!fen.empty() && fen.back() >= '1' && fen.back() <= '7')
                    ++fen.back();
                else
                    fen += '1';
                continue;
            }
            const char letter = KindLetters[KindOf(code)];
            fen += code > 0 ? letter : static_cast<char>(letter - 'A' + 'a');
        }
        fen += rank > 1 ? '/' : ' ';
    }
    fen += SideToMove == White ? "w " : "b ";
    std::string castling;
    if (CastlingRight(ZobristWhiteKingSide)) castling += 'K';
    if (CastlingRight(ZobristWhiteQueenSide)) castling += 'Q';
    if (CastlingRight(ZobristBlackKingSide)) castling += 'k';
    if (CastlingRight(ZobristBlackQueenSide)) castling += 'q';
    fen += castling.empty() ? "- " : castling + " ";
    const Square target = EnPassantSquare[0];
    if (target != 0 && EnPassantKeyIndex(target, SideToMove) != 0)
        fen += SquareName(target) + " ";
    else
        fen += "- ";
    fen += std::to_string(FiftyCount[HistoryLength]) + " " + std::to_string(HalfMoveCount / 2 + 1);
    return fen;
}
