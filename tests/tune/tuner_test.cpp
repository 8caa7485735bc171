// The profile tuner: quiet positions from games, the choice of parameters, the fit itself and
// the profile it writes, and its answers to bad input.

#include "tune/tuner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "board/score.h"
#include "book/pgn_reader.h"
#include "book/pgn_replay.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/search.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"
#include "support/fen_setup.h"
#include "support/files.h"
#include "tune/fit.h"
#include "tune/positions.h"
#include "tune/selection.h"
#include "tune/selfplay.h"

namespace fs = std::filesystem;

namespace {

const std::string Games = RAVENMOOR_TUNE_GAMES;  // 24 TCEC games: 8 won by each side, 8 drawn

std::map<std::string, std::int32_t> AllValues() {
    std::map<std::string, std::int32_t> values;
    for (const ProfileKey& row : ProfileKeys)
        values[std::string(row.Section) + ":" + row.Key] =
            row.IntValue != nullptr ? *row.IntValue : *row.BoolValue;
    return values;
}

class TunerTest : public InTestFolder {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
        InTestFolder::SetUp();
    }
    void TearDown() override {
        OutputEnabled = true;
        fs::current_path(fs::temp_directory_path());
        InTestFolder::TearDown();
    }

    // The quiet positions of a third of the small game set, scored under the built-in weights.
    static bool SamplePositions(std::vector<TunePosition>& positions, std::string& error) {
        ExtractOptions extract;
        extract.Sample = 0.3;
        ExtractCounts counts;
        RefreshDerivedValues();
        return ExtractPositions(Games, extract, 0, positions, counts, error);
    }

    // Runs the tuner on a third of the positions (a sanitizer build evaluates slowly); the fits
    // are kept short, the data set being small.
    int Tune(std::vector<std::string> args) {
        args.insert(args.begin(), {"--iterations", "80", "--rounds", "2", "--sample", "0.3"});
        out_.str("");
        err_.str("");
        return RunTuner(args, out_, err_);
    }
    void Write(const std::string& name, const std::string& text) const {
        WriteFile(folder / name, text);
    }

    std::ostringstream out_, err_;
};

// ---- Positions -----------------------------------------------------------------------------

TEST_F(TunerTest, SnapshotPutsBackWhatTheEvaluationReads) {
    // Castling rights, castling done and moved pieces (development) all reach the evaluation.
    const std::string fens[] = {
        "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 5",
        "r4rk1/pp2qppp/2n1bn2/3p4/3P4/2NB1N2/PP3PPP/R2Q1RK1 b - - 4 12",
        "8/5pk1/6p1/3P4/2K5/8/6PP/8 w - - 0 40",
    };
    for (const std::string& fen : fens) {
        SetUpFen(fen);
        if (fen.find(" b - ") != std::string::npos) CastleDone = {1, 1};
        ClearPawnHash();
        const int expected = Evaluate(-MateScore, MateScore, SideToMove);
        const TunePosition snapshot = SnapshotPosition(0.5f, 3);
        ASSERT_TRUE(SetupFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
        LoadPosition(snapshot);
        ClearPawnHash();
        EXPECT_EQ(PositionToFen().substr(0, fen.find(' ', fen.find(' ') + 1)),
                  fen.substr(0, fen.find(' ', fen.find(' ') + 1)));
        EXPECT_EQ(Evaluate(-MateScore, MateScore, SideToMove), expected) << fen;
        EXPECT_TRUE(BoardIsConsistent());
    }
}

TEST_F(TunerTest, PositionsAreQuietAndComeFromPlayedGames) {
    ExtractOptions options;
    options.SkipPlies = 16;
    options.Sample = 0.3;
    std::vector<TunePosition> positions;
    ExtractCounts counts;
    std::string error;
    RefreshDerivedValues();
    ASSERT_TRUE(ExtractPositions(Games, options, 0, positions, counts, error)) << error;
    EXPECT_EQ(counts.Games, 24u);
    EXPECT_EQ(counts.GamesUsed, 24u);
    EXPECT_EQ(counts.Kept, positions.size());
    // Every candidate is kept, or left out by the sample or for a reason.
    EXPECT_EQ(counts.Kept + counts.NotSampled + counts.InCheck + counts.MateScores + counts.Drawish,
              counts.Candidates);
    EXPECT_GT(counts.NotSampled, counts.Candidates / 2);
    ASSERT_GT(positions.size(), 500u);
    std::map<float, int> results;
    for (const TunePosition& position : positions) {
        LoadPosition(position);
        ++results[position.Result];
        ASSERT_FALSE(InCheck(SideToMove));
        // Quiet: the quiescence search finds no capture better than standing pat.
        ResetSearchState();
        Quiesce(-MateScore, MateScore, 0);
        ASSERT_EQ(PrincipalVariation[0][0].From, 0);
    }
    EXPECT_EQ(results.size(), 3u);  // won, lost and drawn games all contribute
    EXPECT_TRUE(std::is_sorted(
        positions.begin(), positions.end(),
        [](const TunePosition& a, const TunePosition& b) { return a.Game < b.Game; }));
}

// ---- Choosing parameters -------------------------------------------------------------------

TEST_F(TunerTest, SelectionsNameTheEvaluationWeights) {
    struct Case {
        std::string text;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
        std::size_t size;  // 0: not checked
    };
    const Case cases[] = {
        {"default",
         {"KnightValue", "mg:Isolani", "eg:Isolani", "KingSafety", "MgKnightMobility"},
         {"PawnValue", "EgPosFactor", "KnightOnRow1Malus"},
         0},
        {"Isolani", {"mg:Isolani", "eg:Isolani"}, {}, 2},
        {"mg:isolani", {"mg:Isolani"}, {"eg:Isolani"}, 1},
        {"EG:Isolani, KnightValue", {"eg:Isolani", "KnightValue"}, {}, 2},
        {"pieces,-QueenValue", {"PawnValue", "RookValue"}, {"QueenValue"}, 4},
        {"all,-middlegame,-endgame",
         {"KnightValue", "EgPosFactor", "KingSafety"},
         {"mg:Isolani", "RowFactorForPawns"},
         0},
        // The weights of the evaluation's additions, not their switches.
        {"additions",
         {"MgKnightMobility", "EgQueenMobility", "KingAttackScale", "TempoBonus"},
         {"PieceMobility", "KingAttack", "EndgameByMaterial", "KnightValue"},
         0},
    };
    for (const Case& c : cases) {
        std::vector<int> rows;
        std::string error;
        ASSERT_TRUE(ParseSelection(c.text, rows, error)) << c.text << ": " << error;
        std::vector<std::string> names;
        for (int row : rows) names.push_back(ParameterName(row));
        for (const std::string& name : c.has)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                << c.text << " lacks " << name;
        for (const std::string& name : c.hasNot)
            EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end())
                << c.text << " has " << name;
        if (c.size != 0) {
            EXPECT_EQ(rows.size(), c.size) << c.text;
        }
    }
    // Every fittable parameter can be named alone by the name the tuner shows for it; nothing
    // of the search or the book can be named at all.
    for (int row = 0; row < ProfileKeyCount; ++row) {
        std::vector<int> rows;
        std::string error;
        const bool named = ParseSelection(ParameterName(row), rows, error);
        EXPECT_EQ(named, IsFittable(row)) << ProfileKeys[row].Key;
        if (named) {
            EXPECT_EQ(rows, std::vector<int>{row});
        }
        const std::string section = ProfileKeys[row].Section;
        if (section == "SEARCH" || section == "PRUNING" || section == "BOOK" ||
            section == "MOVEORDERING" || section == "EXTENSIONS" || section == "CREATE BOOK" ||
            section == "SEARCH ADDITIONS") {
            EXPECT_FALSE(IsFittable(row)) << ProfileKeys[row].Key;
        }
    }
}

// ---- The fit -------------------------------------------------------------------------------

TEST_F(TunerTest, FitLowersTheErrorOfTheRealEvaluation) {
    std::vector<TunePosition> positions;
    std::string error;
    ASSERT_TRUE(SamplePositions(positions, error)) << error;
    FitOptions options;
    options.Rows = DefaultSelection();
    options.Iterations = 80;
    options.Rounds = 2;
    FitReport report;
    ASSERT_TRUE(FitParameters(positions, {}, options, report, error)) << error;
    EXPECT_GT(report.K, 0.05);
    EXPECT_LT(report.K, 4.0);
    EXPECT_GE(report.Rounds, 1);
    EXPECT_LT(report.ErrorAfter, report.ErrorBefore - 0.001);
    // The error reported is the one of the evaluation with the values left in force...
    EXPECT_DOUBLE_EQ(MeasureError(positions, report.K, 1), report.ErrorAfter);
    // ...and the error before is the one of the built-in values.
    const auto fitted = AllValues();
    ResetParameters();
    RefreshDerivedValues();
    EXPECT_DOUBLE_EQ(MeasureError(positions, report.K, 1), report.ErrorBefore);
    EXPECT_NE(AllValues(), fitted);
}

// The guards of the fit: the pull toward the start values keeps the weights nearer to them, the
// held-out games never end worse than they began, and no value leaves its profile range.
TEST_F(TunerTest, PenaltyHeldOutGamesAndRangesHoldTheFitBack) {
    std::vector<TunePosition> positions;
    std::string error;
    ASSERT_TRUE(SamplePositions(positions, error)) << error;
    std::vector<TunePosition> train, holdout;
    for (const TunePosition& position : positions)
        (position.Game % 4 == 3 ? holdout : train).push_back(position);
    FitOptions options;
    options.Rows = DefaultSelection();
    options.Iterations = 80;
    options.Rounds = 2;
    options.K = 1.0;
    // The sum of the squared relative changes from the built-in values.
    auto drift = [&] {
        double sum = 0;
        for (int row : options.Rows) {
            const double unit = std::max(10, std::abs(ProfileKeys[row].Default));
            const double change = (*ProfileKeys[row].IntValue - ProfileKeys[row].Default) / unit;
            sum += change * change;
        }
        return sum;
    };
    double drifts[2];
    const double pulls[2] = {0.0, 0.002};
    for (int n = 0; n < 2; ++n) {
        ResetParameters();
        options.L2 = pulls[n];
        FitReport report;
        ASSERT_TRUE(FitParameters(train, holdout, options, report, error)) << error;
        drifts[n] = drift();
        EXPECT_LT(report.ErrorAfter, report.ErrorBefore) << pulls[n];
        EXPECT_LE(report.HoldoutAfter, report.HoldoutBefore) << pulls[n];
        EXPECT_DOUBLE_EQ(MeasureError(holdout, report.K, 1), report.HoldoutAfter);
        EXPECT_DOUBLE_EQ(report.Penalty, pulls[n] * drifts[n]);
    }
    EXPECT_GT(drifts[0], 0);
    EXPECT_LT(drifts[1], drifts[0] / 2);

    // Weights that start at either end of their range, with nothing to hold them back, stay in it.
    options.L2 = 0;
    for (const bool high : {true, false}) {
        ResetParameters();
        for (int row : options.Rows)
            *ProfileKeys[row].IntValue =
                high ? ProfileKeys[row].Range.Highest : ProfileKeys[row].Range.Lowest;
        FitReport report;
        ASSERT_TRUE(FitParameters(train, {}, options, report, error)) << error;
        for (int row : options.Rows) {
            EXPECT_GE(*ProfileKeys[row].IntValue, ProfileKeys[row].Range.Lowest)
                << ParameterName(row);
            EXPECT_LE(*ProfileKeys[row].IntValue, ProfileKeys[row].Range.Highest)
                << ParameterName(row);
        }
    }
}

// The lazy evaluation returns the material alone outside its margin, so the margins follow the
// reach of the positional scores when a fit widens or narrows it.
TEST_F(TunerTest, LazyMarginsFollowTheReachOfThePositionalScores) {
    struct Case {
        PositionalReach before, now;
        std::int32_t egPosFactor;
        bool scaled;
        std::int32_t lazyMg, lazyEg;
    };
    const Case cases[] = {
        {{100, 200, 240, 300}, {150, 200}, 60, true, 600, 500},  // the middlegame reach grew
        {{100, 200, 240, 300}, {50, 300}, 75, true, 200, 600},   // the factor grew as well
        {{100, 200, 240, 300}, {0, 200}, 60, false, 400, 500},   // no middlegame position
    };
    for (const Case& c : cases) {
        ResetParameters();
        EgPosFactor = c.egPosFactor;
        EXPECT_EQ(ScaleLazyMargins(c.before, c.now), c.scaled);
        EXPECT_EQ(LazyEvalMG, c.lazyMg);
        EXPECT_EQ(LazyEvalEG, c.lazyEg);
    }

    // Square control three times as heavy reaches further in the middlegame.
    std::vector<TunePosition> positions;
    std::string error;
    ResetParameters();
    ASSERT_TRUE(SamplePositions(positions, error)) << error;
    const PositionalReach before = MeasureReach(positions, 0.99, 1);
    EXPECT_GT(before.Middlegame, 0);
    EXPECT_GT(before.Endgame, 0);
    EXPECT_EQ(before.MarginMg, 240);
    FieldControlBonus *= 3;
    CenterControlBonus *= 3;
    RefreshDerivedValues();
    const PositionalReach now = MeasureReach(positions, 0.99, 2);
    EXPECT_GT(now.Middlegame, before.Middlegame * 5 / 4);
    ASSERT_TRUE(ScaleLazyMargins(before, now));
    EXPECT_NEAR(LazyMarginMG, 240.0 * now.Middlegame / before.Middlegame, 1.0);
}

TEST_F(TunerTest, WrittenProfileReadsBackToTheFittedValues) {
    ASSERT_EQ(Tune({Games, "--output", Path("fitted.cfg"), "--holdout", "20"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("Profile written: " + Path("fitted.cfg")), std::string::npos);
    EXPECT_NE(out_.str().find("held out"), std::string::npos);
    const auto fitted = AllValues();
    EXPECT_NE(fitted, [] {
        ResetParameters();
        return AllValues();
    }());
    ResetParameters();
    SetProgramFolder(folder.string());
    ASSERT_TRUE(LoadProfileFrom("fitted.cfg"));
    EXPECT_EQ(AllValues(), fitted);
}

TEST_F(TunerTest, ParametersNotSelectedKeepTheStartProfile) {
    Write("start.cfg",
          "; my profile\n[BOOK]\nBookDepth=33\n[PIECE VALUES]\nKnightValue=301\n"
          "[MIDDLEGAME EVAL]\nIsolani=21\n[ENDGAME EVAL]\nIsolani=7\n[PRUNING]\n"
          "Futil_Margin=333\n");
    // With the margins kept nothing else moves; scaled, the lazy margins follow the weights.
    for (const std::string margins : {"keep", "scale"}) {
        ResetParameters();
        ASSERT_EQ(Tune({Games, "--start", Path("start.cfg"), "--output", Path(margins + ".cfg"),
                        "--params", "mg:Isolani,KnightValue,DoublePawn", "--margins", margins}),
                  0)
            << err_.str();
        EXPECT_NE(out_.str().find("Positional reach (99% of the positions): middlegame "),
                  std::string::npos);
        const auto fitted = AllValues();
        ResetParameters();
        SetProgramFolder(folder.string());
        ASSERT_TRUE(LoadProfileFrom("start.cfg"));
        const auto start = AllValues();
        for (const auto& [name, value] : start) {
            if (name == "MIDDLEGAME EVAL:Isolani" || name == "PIECE VALUES:KnightValue" ||
                name == "MIDDLEGAME EVAL:DoublePawn" || name == "ENDGAME EVAL:DoublePawn")
                continue;
            if (margins == "scale" &&
                (name == "VARIOUS VALUES:LazyEvalMG" || name == "VARIOUS VALUES:LazyEvalEG"))
                continue;
            EXPECT_EQ(fitted.at(name), value) << name;
        }
        EXPECT_EQ(fitted.at("ENDGAME EVAL:Isolani"), 7);
        EXPECT_EQ(fitted.at("PRUNING:Futil_Margin"), 333);
        EXPECT_NE(fitted, start);  // the selected ones did move
        ResetParameters();
        ASSERT_TRUE(LoadProfileFrom(margins + ".cfg"));
        EXPECT_EQ(AllValues(), fitted);
    }
}

// The same games give the same profile with any number of workers, and so do the positions
// kept from them in a positions file.
TEST_F(TunerTest, SameProfileWhateverTheWorkersOrTheRoute) {
    ASSERT_EQ(Tune({Games, "--output", Path("one.cfg"), "--sample", "0.5", "--seed", "7",
                    "--save-positions", Path("kept.positions")}),
              0)
        << err_.str();
    ResetEngine();
    OutputEnabled = false;
    ASSERT_EQ(Tune({Games, "--output", Path("two.cfg"), "--sample", "0.5", "--seed", "7",
                    "--threads", "2"}),
              0)
        << err_.str();
    ResetEngine();
    OutputEnabled = false;
    ASSERT_EQ(
        Tune({"--positions", Path("kept.positions"), "--output", Path("three.cfg"), "--seed", "7"}),
        0)
        << err_.str();
    const std::string one = ReadFile(Path("one.cfg"));
    EXPECT_NE(one.find("[MIDDLEGAME EVAL]"), std::string::npos);
    EXPECT_EQ(ReadFile(Path("two.cfg")), one);
    EXPECT_EQ(ReadFile(Path("three.cfg")), one);

    // Several positions files are fitted to together, the games of each numbered on from the
    // one before, so the held-out games of the second are drawn afresh.
    const std::string three = out_.str();
    const auto count = [](const std::string& text) {
        const std::size_t at = text.find("Positions: ");
        return at == std::string::npos ? 0L : std::stol(text.substr(at + 11));
    };
    ResetEngine();
    OutputEnabled = false;
    ASSERT_EQ(Tune({"--positions", Path("kept.positions"), "--positions", Path("kept.positions"),
                    "--output", Path("four.cfg"), "--seed", "7"}),
              0)
        << err_.str();
    EXPECT_GT(count(three), 0);
    EXPECT_EQ(count(out_.str()), 2 * count(three));
    const auto heldOut = [](const std::string& text) {
        const std::size_t at = text.find(" held out)");
        const std::size_t open = text.rfind('(', at);
        return text.substr(open + 1, at - open - 1);
    };
    EXPECT_NE(heldOut(out_.str()), std::to_string(2 * std::stol(heldOut(three))));
}

// ---- Self-play -----------------------------------------------------------------------------

// Self-play games start from the opening lines, are legal to the end, carry a result, read back
// as games to fit to, and are the same whatever the number of workers.
TEST_F(TunerTest, SelfPlayGamesAreLegalFinishedAndRepeatable) {
    Write("openings.pgn",
          "[Event \"A\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n"
          "[Event \"B\"]\n[Result \"*\"]\n\n1. d4 Nf6 2. c4 e6 *\n\n"
          "[Event \"C\"]\n[SetUp \"1\"]\n[FEN \"4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 b - - 0 1\"]\n"
          "[Result \"*\"]\n\n1... Ke7 *\n\n"
          "[Event \"broken\"]\n[Result \"*\"]\n\n1. e4 e4 *\n");
    const std::vector<std::string> play = {"--selfplay", "4", "--openings", Path("openings.pgn"),
                                           "--depth",    "2", "--seed",     "3"};
    auto run = [&](const std::string& output, const std::string& threads) {
        std::vector<std::string> args = play;
        args.insert(args.end(), {"--output", Path(output), "--threads", threads});
        out_.str("");
        err_.str("");
        return RunTuner(args, out_, err_);
    };
    ASSERT_EQ(run("one.pgn", "1"), 0) << err_.str();
    EXPECT_NE(out_.str().find("from 3 opening lines"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("Games written: " + Path("one.pgn")), std::string::npos);
    ResetEngine();
    OutputEnabled = false;
    ASSERT_EQ(run("two.pgn", "2"), 0) << err_.str();
    const std::string one = ReadFile(Path("one.pgn"));
    EXPECT_EQ(ReadFile(Path("two.pgn")), one);

    PgnReader reader;
    ASSERT_TRUE(reader.Open(Path("one.pgn")));
    PgnGame game;
    int games = 0;
    while (reader.Next(game)) {
        ++games;
        EXPECT_TRUE(game.Result == "1-0" || game.Result == "0-1" || game.Result == "1/2-1/2")
            << game.Result;
        EXPECT_EQ(game.Tag("Result"), game.Result);
        const PgnReplayResult replayed = ReplayPgnGame(game);
        EXPECT_FALSE(replayed.SetupFailed);
        EXPECT_EQ(replayed.Rejected, -1) << "game " << games;
        // The opening line, two random moves and at least one searched move.
        EXPECT_GT(game.Moves.size(), 3u);
        const bool fromFen = !game.Tag("FEN").empty();
        if (fromFen)
            EXPECT_EQ(game.Moves[0], "Ke7");
        else
            EXPECT_TRUE(game.Moves[0] == "e4" || game.Moves[0] == "d4") << game.Moves[0];
        // A game that ended by the rules ends in the position it names.
        if (game.Tag("Termination").empty() && game.Result != "1/2-1/2") {
            EXPECT_TRUE(InCheck(SideToMove));
            EXPECT_EQ(game.Result, SideToMove == White ? "0-1" : "1-0");
        }
    }
    EXPECT_EQ(games, 4);

    // The games are games to fit to.
    ResetEngine();
    OutputEnabled = false;
    ASSERT_EQ(Tune({Path("one.pgn"), "--skip", "8", "--sample", "1", "--holdout", "0", "--output",
                    Path("fitted.cfg"), "--params", "pieces"}),
              0)
        << err_.str();
    EXPECT_NE(out_.str().find("Games: 4 read, 4 used"), std::string::npos) << out_.str();
}

// A match at a fixed depth: each opening is played twice with the colours swapped, each side
// searching with its own profile; two equal profiles play every pair's games alike.
TEST_F(TunerTest, SelfPlayMatchSetsOneProfileAgainstTheOther) {
    Write("openings.pgn",
          "[Event \"A\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n"
          "[Event \"B\"]\n[Result \"*\"]\n\n1. d4 Nf6 2. c4 e6 *\n");
    Write("same.cfg", "[SEARCH]\nPlysAfterMate=4\n");
    Write("weak.cfg",
          "[PIECE VALUES]\nKnightValue=100\nBishopValue=100\nRookValue=100\n"
          "QueenValue=100\n");
    auto match = [&](const std::string& versus, const std::string& threads) {
        out_.str("");
        err_.str("");
        ResetEngine();
        OutputEnabled = false;
        return RunTuner(
            {"--selfplay", "6", "--openings", Path("openings.pgn"), "--depth", "2", "--versus",
             Path(versus), "--output", Path("match.pgn"), "--threads", threads},
            out_, err_);
    };
    auto games = [&] {
        std::vector<PgnGame> list;
        PgnReader reader;
        EXPECT_TRUE(reader.Open(Path("match.pgn")));
        for (PgnGame game; reader.Next(game);) list.push_back(game);
        return list;
    };

    ASSERT_EQ(match("same.cfg", "2"), 0) << err_.str();
    std::vector<PgnGame> played = games();
    ASSERT_EQ(played.size(), 6u);
    for (std::size_t g = 0; g + 1 < played.size(); g += 2) {
        EXPECT_EQ(played[g].Tag("White"), "built-in");
        EXPECT_EQ(played[g].Tag("Black"), "same.cfg");
        EXPECT_EQ(played[g + 1].Tag("White"), "same.cfg");
        EXPECT_EQ(played[g + 1].Tag("Black"), "built-in");
        EXPECT_EQ(played[g].Moves, played[g + 1].Moves) << "pair " << g / 2;
        EXPECT_EQ(played[g].Result, played[g + 1].Result);
    }
    const std::size_t line = out_.str().find("same.cfg against built-in: +");
    ASSERT_NE(line, std::string::npos) << out_.str();
    int wins = -1, draws = -1, losses = -1;
    ASSERT_EQ(std::sscanf(out_.str().c_str() + line, "same.cfg against built-in: +%d =%d -%d",
                          &wins, &draws, &losses),
              3);
    EXPECT_EQ(wins, losses);
    EXPECT_EQ(wins + draws + losses, 6);
    // A profile that takes every piece for a pawn plays worse; the built-in values are in force
    // again after the match.
    ASSERT_EQ(match("weak.cfg", "1"), 0) << err_.str();
    EXPECT_NE(out_.str().find("weak.cfg against built-in: +0 "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("nodes per move "), std::string::npos);
    EXPECT_EQ(QueenValue, 955);
}

// Every file named on the command line is taken from the folder the tool was started in, though
// reading a start profile elsewhere moves the working folder to that profile's.
TEST_F(TunerTest, RelativePathsNameFilesOfTheStartingFolder) {
    fs::create_directories(folder / "profiles");
    Write("profiles/start.cfg", "[SEARCH]\nPlysAfterMate=4\n");
    Write("openings.pgn", "[Event \"A\"]\n[Result \"*\"]\n\n1. e4 e5 *\n");
    fs::current_path(folder);
    out_.str("");
    err_.str("");
    ASSERT_EQ(RunTuner({"--selfplay", "2", "--openings", "openings.pgn", "--start",
                        "profiles/start.cfg", "--versus", "profiles/start.cfg", "--depth", "1",
                        "--output", "games.pgn"},
                       out_, err_),
              0)
        << err_.str();
    EXPECT_TRUE(fs::exists(folder / "games.pgn"));
}

// ---- The shipped profile --------------------------------------------------------------------

// tuned.cfg holds every key and differs from the built-in values only in evaluation weights and
// the lazy-evaluation margins the tuner scales with them: no search, book or speed setting.
TEST_F(TunerTest, ShippedProfileChangesOnlyEvaluationWeights) {
    const fs::path shipped = fs::path(RAVENMOOR_DATA) / "profiles" / "tuned.cfg";
    fs::copy_file(shipped, folder / "tuned.cfg");
    const std::string text = ReadFile(shipped);
    for (const ProfileKey& row : ProfileKeys)
        EXPECT_NE(text.find(std::string("\n") + row.Key + "="), std::string::npos) << row.Key;
    const auto builtIn = AllValues();
    SetProgramFolder(folder.string());
    ASSERT_TRUE(LoadProfileFrom("tuned.cfg"));
    int changed = 0;
    for (int row = 0; row < ProfileKeyCount; ++row) {
        const std::string key = ProfileKeys[row].Key;
        const std::string name = std::string(ProfileKeys[row].Section) + ":" + key;
        if (AllValues().at(name) == builtIn.at(name)) continue;
        ++changed;
        EXPECT_TRUE(IsFittable(row) || key == "LazyEvalMG" || key == "LazyEvalEG") << name;
    }
    EXPECT_GT(changed, 0);
}

// ---- Bad input -----------------------------------------------------------------------------

TEST_F(TunerTest, BadInputGetsAClearErrorAndWritesNothing) {
    Write("empty.pgn", "");
    Write("unfinished.pgn",
          "[Event \"a\"]\n[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n\n"
          "[Event \"b\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n");
    Write("games.pgn.xz", "not really");
    Write("junk.positions", "RavenmoorTune1\nbut not positions");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{Path("empty.pgn")}, "Error (no games in file): " + Path("empty.pgn")},
        // A game without a result, and one whose every position lies in the skipped plies.
        {{Path("unfinished.pgn")}, "Error (no usable positions in the game files)"},
        {{Games, "--params", "KnightValue,Bogus"}, "Error (unknown profile key): Bogus"},
        {{Games, "--params", "BookDepth"},
         "Error (not an evaluation weight, it is never fitted): BookDepth"},
        {{Games, "--params", "mg:RowFactorForPawns"},
         "Error (unknown profile key): mg:RowFactorForPawns"},
        {{Games, "--params", "pieces,-pieces"}, "Error (no parameters selected)"},
        {{Path("missing.pgn")}, "Error (can't open game file): " + Path("missing.pgn")},
        {{Path("games.pgn.xz")}, "Error (compressed game file"},
        {{Games, "--start", Path("missing.cfg")}, "Error (start profile not found)"},
        {{Games, "--sample", "0"}, "Error (bad value of --sample): 0"},
        {{Games, "--threads", "two"}, "Error (bad value of --threads): two"},
        {{Games, "--frobnicate", "1"}, "Error (unknown option): --frobnicate"},
        {{Games, "--margins", "grow"}, "Error (bad value of --margins): grow"},
        {{Games, "--output"}, "Error (option without its value): --output"},
        {{}, "Error (no game file named)"},
        {{"--selfplay", "2"}, "Error (--selfplay needs --openings)"},
        {{"--selfplay", "2", "--openings", Path("empty.pgn"), Games},
         "Error (--selfplay plays games, it reads none)"},
        {{"--selfplay", "2", "--openings", Path("unfinished.pgn"), "--openings", Path("empty.pgn")},
         "Error (no usable opening line in file): " + Path("empty.pgn")},
        {{"--selfplay", "2", "--openings", Path("missing.pgn")},
         "Error (can't open openings file): " + Path("missing.pgn")},
        {{"--selfplay", "1", "--openings", Path("unfinished.pgn"), "--depth", "1", "--output",
          Path("none/games.pgn")},
         "Error (can't write games): " + Path("none/games.pgn")},
        {{"--selfplay", "2", "--openings", Path("unfinished.pgn"), "--depth", "0"},
         "Error (bad value of --depth): 0"},
        {{Games, "--versus", Path("missing.cfg")}, "Error (--versus needs --selfplay)"},
        {{"--selfplay", "2", "--openings", Path("unfinished.pgn"), "--versus", Path("missing.cfg")},
         "Error (start profile not found): " + Path("missing.cfg")},
        {{"--positions", Path("junk.positions")},
         "Error (not a positions file of this tuner): " + Path("junk.positions")},
        {{"--positions", Path("none.positions")},
         "Error (can't open positions file): " + Path("none.positions")},
        {{Games, "--positions", Path("junk.positions")},
         "Error (name either game files or --positions, not both)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--output", Path("never.cfg")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Tune(args), 1) << c.error;
        EXPECT_EQ(err_.str().rfind(c.error, 0), 0u) << "got: " << err_.str();
        EXPECT_FALSE(fs::exists(Path("never.cfg"))) << c.error;
    }
}

}  // namespace
