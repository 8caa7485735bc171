/*
 * Replays a PGN game by resolving each move text to an index in the ply-0 move list and appending
 * that move to the game history. ReplayPgnGame sets up the board, then for every text generates
 * moves, tries FindSanMove and falls back to the typed-move parser. The helpers and the board code
 * share global state (board, move list, side to move, history), so an index only holds until the
 * next move is made or generated.
 */
#include "book/pgn_replay.h"

#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Only capitals count, so "b" stays a file while "B" is a bishop. Empty doubles as the answer "no
// piece letter".
int KindOfLetter(char c) {
    switch (c) {
        case 'K':
            return King;
        case 'Q':
            return Queen;
        case 'R':
            return Rook;
        case 'B':
            return Bishop;
        case 'N':
            return Knight;
        default:
            return Empty;
    }
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

// Whether the pseudo-legal move leaves the mover's own king safe.
bool IsLegal(int index) {
    // Noted before the move is made, because the check test afterwards concerns the side that
    // moved.
    const int mover = SideToMove;
    MakeMove(index);
    const bool legal = !InCheck(mover);
    TakeBack(index);
    return legal;
}

// The typed-move parser: slower, but it knows every notation a user may type; its table also
// holds the texts of the move.
int ParseTyped(const std::string& text) {
    BuildMoveTexts(0);
    std::string coordinate;
    return ParseMoveText(text, coordinate);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

PgnReplayResult ReplayPgnGame(const PgnGame& game, const PgnReplayOptions& options) {
    PgnReplayResult result;
    const std::string& fen = game.Tag("FEN");
    if (!fen.empty()) {
        if (!(options.SetUp ? options.SetUp(fen) : SetupFromFen(fen))) {
            ComputeKeys(0);
            result.SetupFailed = true;
            return result;
        }
    } else {
        NewGamePosition();
    }
    ComputeKeys(0);
    for (std::size_t n = 0; n < game.Moves.size(); ++n) {
        if (HistoryLength >= MaxHistoryLength) {
            result.Stopped = true;
            break;
        }
        GenerateMoves(1);
        // With KeepTexts the fast matcher is bypassed, since only the ParseTyped path builds the
        // texts to record.
        int index = options.KeepTexts ? -1 : FindSanMove(game.Moves[n]);
        if (index < 0) {
            index = ParseTyped(game.Moves[n]);
            // FindSanMove has tested legality itself; the typed parser's result still needs it.
            if (index >= 0 && !IsLegal(index)) index = -1;
            // The texts go with the record the move will occupy.
            if (index >= 0) RecordMoveTexts(HistoryLength + 1, TableMoveText(index));
        }
        if (index < 0) {
            result.Rejected = static_cast<int>(n);
            break;
        }
        if (options.BeforeMove && !options.BeforeMove(index, result.Played + 1)) {
            result.Stopped = true;
            break;
        }
        AppendGameMove(index);
        ++result.Played;
    }
    // Also reached after a rejected or stopped move, so FORWARD finds nothing beyond the last move
    // played.
    ForwardLimit = HistoryLength;
    return result;
}
int FindSanMove(const std::string& input) {
    std::string text = input;
    while (!text.empty() &&
           (text.back() == '+' || text.back() == '#' || text.back() == '!' || text.back() == '?'))
        text.pop_back();
    if (text.empty()) return -1;

    int castle = 0;
    if (text == "O-O" || text == "0-0") castle = 1;
    if (text == "O-O-O" || text == "0-0-0") castle = 2;
    int kind = Pawn, promotion = Empty;
    std::size_t begin = 0, end = text.size();
    if (castle == 0) {
        if (KindOfLetter(text[0]) != Empty) kind = KindOfLetter(text[begin++]);
        // "e8=Q" shrinks to "e8" with promotion Queen. K is left in place, so "e8=K" fails the
        // target-square test below.
        if (kind == Pawn && end >= 2 && KindOfLetter(text[end - 1]) != Empty &&
            text[end - 1] != 'K') {
            promotion = KindOfLetter(text[--end]);
            if (text[end - 1] == '=') --end;
        } else if (kind == Pawn && end >= 2 &&
                   (text[end - 1] == 'q' || text[end - 1] == 'r' || text[end - 1] == 'n') &&
                   IsRank(text[end - 2])) {
            // e8q; a final "b" is a file, so a bishop promotion needs "=B" or "B"
            promotion = KindOfLetter(static_cast<char>(text[--end] - 'a' + 'A'));
        }
        // The length test comes first and keeps both index reads inside the text; a lone "N" ends
        // here.
        if (end < begin + 2 || !IsFile(text[end - 2]) || !IsRank(text[end - 1])) return -1;
    }
    Square to = 0;
    int fromFile = 0, fromRank = 0;
    if (castle == 0) {
        // Board squares are ten to a rank with a border: e4 gives (3 + 2) * 10 + 5 = 55.
        to = (text[end - 1] - '1' + 2) * 10 + (text[end - 2] - 'a' + 1);
        // Reads what stands between piece letter and target: "Nbd7" sets fromFile to 2, "Ng1f3"
        // sets file 7 and rank 1. Zero means unspecified.
        for (std::size_t i = begin; i + 2 < end; ++i) {
            const char c = text[i];
            if (IsFile(c))
                fromFile = c - 'a' + 1;
            else if (IsRank(c))
                fromRank = c - '0';
            else if (c != 'x' && c != '-' && c != ':')
                return -1;
        }
    }

    int found = -1;
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        const Move& m = MoveList[i];
        if (castle != 0) {
            if (m.Castle != castle) continue;
        } else {
            if (m.To != to || m.Castle != 0 || KindOf(Board[m.From]) != kind) continue;
            if (fromFile != 0 && FileOf(m.From) != fromFile) continue;
            if (fromRank != 0 && RankOf(m.From) != fromRank) continue;
            // A promotion without its piece is taken as a queen, as the typed-move parser does.
            if (m.Promotion != (promotion == Empty && m.Promotion != Empty ? Queen : promotion))
                continue;
        }
        // Tested before the ambiguity check, so a pinned second knight does not make "Nd2"
        // ambiguous.
        if (!IsLegal(i)) continue;
        if (found >= 0) return -1;  // ambiguous
        found = i;
    }
    return found;
}
