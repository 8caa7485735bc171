// Move texts in the three notations, parsing typed moves, and the user-move routine that finds
// and tests the move a text names.

#include "board/notation.h"

#include <cstring>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

std::array<MoveTexts, MoveListSize> MoveTextTable;
// Starting at -1 makes the scan in ParseMoveText empty until BuildMoveTexts has filled the table.
int LastMoveTextIndex = -1;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// N is deduced from the target array, so the limit follows the field's declared size. A longer
// text is cut and the end is always terminated. The nine characters of Lan just hold "e7xd8=Q+",
// eight characters and the terminator.
template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text) {
    const std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// Whether the move gives check, and mate: made, the opponent's legal replies counted, taken back.
void CheckAndMate(int index, bool& check, bool& mate) {
    // The replies go into the list of the ply the move leads to, so the list that BuildMoveTexts
    // is walking stays whole. From here until TakeBack, SideToMove is the opponent.
    MakeMove(index);
    check = InCheck(SideToMove);
    mate = false;
    // Replies are generated only after a check. That saves work on quiet moves, and a stalemate,
    // which also leaves no reply, is not marked as mate.
    if (check) {
        GenerateMoves(1);
        RemoveIllegalMoves(Ply);
        mate = ListStart[Ply + 1] == ListStart[Ply];
    }
    TakeBack(index);
}

// Only the coordinate text is stored in upper case, because it is matched without regard to case.
// SAN and LAN keep theirs, since "bxc3" is a pawn move and "Bxc3" a bishop move.
void BuildTexts(int index) {
    MoveText text = DescribeMove(index);
    bool check = false, mate = false;
    CheckAndMate(index, check, mate);
    if (check) AddCheckSign(text, mate);
    MoveTexts& row = MoveTextTable[index];
    CopyText(row.Coordinate, UpperCase(text.Coordinate));
    CopyText(row.San, text.San);
    CopyText(row.Lan, text.Lan);
}

// Takes off at most one closing sign, so a check or mate mark may be left out or mistyped.
std::string WithoutCheckMark(const std::string& text) {
    if (!text.empty() && (text.back() == '+' || text.back() == '#'))
        return text.substr(0, text.size() - 1);
    return text;
}

// Lets a promotion be typed without its sign: "e8Q" then equals "e8=Q".
std::string WithoutEquals(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != '=') result += c;
    return result;
}

// The comparisons go from exact to lenient. Typed "e8Q" for the entry "e8=Q+" fails until both the
// equals sign and the check mark are dropped from each side. The coordinate text comes last and is
// the one compared in upper case, so "e7e8q" matches "E7E8Q".
bool TextNamesMove(const std::string& text, const MoveTexts& entry) {
    const std::string san = entry.San, lan = entry.Lan;
    if (text == san || text == lan) return true;
    if (WithoutCheckMark(text) == WithoutCheckMark(san)) return true;
    if (WithoutCheckMark(text) == WithoutCheckMark(lan)) return true;
    const std::string plain = WithoutEquals(text);
    if (plain == WithoutEquals(san) || plain == WithoutEquals(lan)) return true;
    if (WithoutCheckMark(plain) == WithoutCheckMark(WithoutEquals(san))) return true;
    if (WithoutCheckMark(plain) == WithoutCheckMark(WithoutEquals(lan))) return true;
    return UpperCase(text) == entry.Coordinate;
}

// The move of the ply-0 list that a coordinate text names, or -1; the fifth character chooses
// the promotion piece, which the generator lists as queen, knight, bishop, rook.
int FindCoordinateMove(const std::string& upper) {
    if (upper.size() < 4) return -1;
    // ParseSquare expects upper case and gives 0 for anything else. As 0 is not a playing square,
    // such a text finds no move.
    const Square from = ParseSquare(upper.substr(0, 2)), to = ParseSquare(upper.substr(2, 2));
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        if (MoveList[i].From != from || MoveList[i].To != to) continue;
        if (MoveList[i].Promotion == 0 || upper.size() < 5) return i;
        // The first hit is the queen promotion, with knight, bishop and rook right behind it.
        // "E7E8R" finds 'R' at 2 and so takes i + 3. A 'Q' or an unknown letter is not found and
        // keeps the queen. This relies on the four staying together in that order, which the
        // legality filter preserves.
        const std::size_t step = std::string("NBR").find(upper[4]);
        const int chosen = step == std::string::npos ? i : i + static_cast<int>(step) + 1;
        // Keeps the computed index inside the ply-0 list.
        return chosen < ListStart[1] ? chosen : i;
    }
    return -1;
}

// In xboard mode the text is wrapped in the protocol's tellusererror command, which makes the GUI
// show it to the user.
void ReportIllegal(const std::string& text) {
    if (XboardMode)
        GuiLine("tellusererror " + text);
    else
        ConsoleLine(text);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

MoveText DescribeMove(int index) {
    // The piece is read from the from square, so the move must not have been made yet.
    const Move& m = MoveList[index];
    const int kind = KindOf(Board[m.From]);
    const std::string from = SquareName(m.From), to = SquareName(m.To);
    const bool capture = m.Captured != 0;
    const std::string promotion = m.Promotion != 0 ? std::string(1, KindLetters[m.Promotion]) : "";
    MoveText text;
    text.Coordinate = from + to + promotion;
    // Castling is tested before the piece kind, otherwise it would be written as a plain king
    // move.
    if (m.Castle != 0) {
        text.San = text.Lan = m.Castle == 1 ? "O-O" : "O-O-O";
    } else if (kind == Pawn) {
        // The from file is enough to tell pawn captures apart, as two pawns taking on one square
        // come from different files: e5 takes d6 gives "exd6".
        text.San = (capture ? from.substr(0, 1) + "x" : "") + to;
        text.Lan = from + (capture ? "x" : "-") + to;
        if (m.Promotion != 0) {
            text.San += "=" + promotion;
            text.Lan += "=" + promotion;
        }
    } else {
        const std::string letter(1, KindLetters[kind]);
        // A side has one king, so its moves need no disambiguation.
        text.San = letter + (kind == King ? "" : Disambiguation(index)) + (capture ? "x" : "") + to;
        text.Lan = letter + from + (capture ? "x" : "-") + to;
    }
    return text;
}

// The file letter is preferred, then the rank digit, then both. Knights on b1 and f3 going to d2
// give "b"; rooks on a1 and a5 going to a3 share the file and give "1"; with one rival on the same
// file and another on the same rank the whole square is needed. The ply's list should already be
// filtered, or a pinned piece would count as a rival.
std::string Disambiguation(int index) {
    const Move& move = MoveList[index];
    const PieceCode piece = Board[move.From];
    bool rival = false, sameFile = false, sameRank = false;
    for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i) {
        const Move& other = MoveList[i];
        if (i == index || other.To != move.To || other.From == move.From ||
            Board[other.From] != piece)
            continue;
        rival = true;
        if (FileOf(other.From) == FileOf(move.From)) sameFile = true;
        if (RankOf(other.From) == RankOf(move.From)) sameRank = true;
    }
    const std::string from = SquareName(move.From);
    if (!rival) return "";
    if (sameFile) return sameRank ? from : from.substr(1, 1);
    return from.substr(0, 1);
}

void AddCheckSign(MoveText& text, bool mate) {
    const char* sign = mate ? "#" : "+";
    text.San += sign;
    text.Lan += sign;
}

std::string MoveToCoordinate(int index) {
    const Move& m = MoveList[index];
    std::string text = SquareName(m.From) + SquareName(m.To);
    if (m.Promotion != 0) text += KindLetters[m.Promotion];
    return text;
}

// Unlike the LAN from DescribeMove, castling comes out as a king move and a promotion has no
// equals sign. It also reads the board, so it must run before the move is made.
std::string MoveToLan(int index) {
    const Move& m = MoveList[index];
    const int kind = KindOf(Board[m.From]);
    std::string text = kind == Pawn ? "" : std::string(1, KindLetters[kind]);
    text += SquareName(m.From) + (m.Captured != 0 ? "x" : "-") + SquareName(m.To);
    if (m.Promotion != 0) text += KindLetters[m.Promotion];
    return text;
}

// The entry is written without a range check, so n must be a valid GameRecord index.
void RecordMoveTexts(int n, const MoveText& text) {
    GameMove& record = GameRecord[n];
    CopyText(record.San, text.San);
    CopyText(record.Lan, text.Lan);
    CopyText(record.Coordinate, text.Coordinate);
}

// GenerateMoves works on the current ply, so the argument must equal Ply. Rows left from earlier
// positions are not erased; LastMoveTextIndex is what keeps them out of later searches.
void BuildMoveTexts(int ply) {
    GenerateMoves(1);
    RemoveIllegalMoves(ply);
    for (int i = ListStart[ply]; i < ListStart[ply + 1]; ++i) BuildTexts(i);
    LastMoveTextIndex = ListStart[ply + 1] - 1;
}

// Works on the table as last built, so BuildMoveTexts must have run for this position. Annotation
// marks are dropped first, and the coordinate text stays empty when nothing matches.
int ParseMoveText(const std::string& typed, std::string& coordinate) {
    std::string text;
    for (char c : typed)
        if (c != '!' && c != '?') text += c;
    coordinate.clear();
    if (text.empty()) return -1;
    // Castling written with zeros, as players and many PGN files write it.
    for (const char* zeros : {"0-0-0", "0-0"}) {
        const std::string z = zeros;
        // The character after the zeros must be a check or mate mark or the end, so "0-0" does not
        // match the start of "0-0-0". "0-0+" becomes "O-O+".
        if (text.compare(0, z.size(), z) == 0 &&
            (text.size() == z.size() || text[z.size()] == '+' || text[z.size()] == '#')) {
            text.replace(0, z.size(), z.size() == 3 ? "O-O" : "O-O-O");
            break;
        }
    }
    for (int i = ListStart[Ply]; i <= LastMoveTextIndex; ++i) {
        if (!TextNamesMove(text, MoveTextTable[i])) continue;
        coordinate = MoveTextTable[i].Coordinate;
        return i;
    }
    return -1;
}

// SAN and LAN come from the table, which must be current. Any other setting takes the coordinate
// text from the move list, as the table's copy is in upper case.
std::string MoveTextInNotation(int index) {
    if (Notation == "SAN") return MoveTextTable[index].San;
    if (Notation == "LAN") return MoveTextTable[index].Lan;
    return MoveToCoordinate(index);
}

MoveText TableMoveText(int index) {
    return MoveText{MoveToCoordinate(index), MoveTextTable[index].San, MoveTextTable[index].Lan};
}

int UserMove(const std::string& typed, MoveReplies replies) {
    const bool speak = replies != MoveReplies::Quiet;
    BuildMoveTexts(0);
    std::string coordinate;
    const int parsed = ParseMoveText(typed, coordinate);
    // When no table text matches, the typed text itself is tried as coordinates. This is how
    // "e7e8" without a letter, which differs from "E7E8Q", still finds the queen promotion.
    const std::string upper = UpperCase(parsed >= 0 ? coordinate : typed);
    const int index = FindCoordinateMove(upper);
    if (index < 0) {
        if (speak) GuiLine("Error (unknown command or illegal move): " + typed);
        return -1;
    }
    // The game history holds half-moves up to 1000; a longer game cannot be recorded.
    if (HistoryLength >= MaxHistoryLength) {
        if (speak)
            GuiLine("Error (the game has reached " + std::to_string(MaxHistoryLength) +
                    " half-moves, no more moves can be played): " + typed);
        return -1;
    }
    if (replies == MoveReplies::ErrorsAndEcho) {
        ConsoleLine("your move: " + MoveTextInNotation(index));
        ConsoleLine("");
    }

    // The move list holds pseudo-legal moves: one that leaves the own king attacked is refused.
    const int mover = SideToMove;
    // The mover is kept beforehand because SideToMove names the opponent once the move is made.
    MakeMove(index);
    const bool kingAttacked = InCheck(mover);
    if (kingAttacked && speak)
        ReportIllegal(std::string("ILLEGAL MOVE (says ") + ProgramName +
                      (mover == White ? ": white king on " : ": black king on ") +
                      SquareName(PieceList[SideIndex(mover)][1]) + " in chess)");
    // The take-back waits until after the report, which names the king's square as it is with the
    // move made.
    TakeBack(index);
    return kingAttacked ? -1 : index;
}
