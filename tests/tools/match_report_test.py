#!/usr/bin/env python3
"""How the match script reads xboard's games: the score of each game from Ravenmoor's side, who
committed a fault that ended a game, and the Elo difference with its interval."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import match  # noqa: E402


def game(white, black, result, comment):
    return ('[Event "Computer chess game"]\n[Round "1"]\n[White "%s"]\n[Black "%s"]\n'
            '[Result "%s"]\n\n1. e4 {+0.20/8 0.1} e5 2. Nf3 {%s} %s\n' % (white, black, result, comment, result))


class JudgeTest(unittest.TestCase):
    def judged(self, *games):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "games.pgn")
            with open(path, "w") as f:
                f.write("\n".join(games))
            return [match.judge(g) for g in match.read_games(path)]

    def test_scores_and_faults(self):
        cases = [  # game, (Ravenmoor's score, fault, committed by Ravenmoor)
            (game("Ravenmoor", "sjeng", "1-0", "Xboard adjudication: Checkmate"), (1.0, None, False)),
            (game("sjeng", "Ravenmoor", "1-0", "Xboard adjudication: Checkmate"), (0.0, None, False)),
            (game("sjeng", "Ravenmoor", "1/2-1/2", "Draw by repetition"), (0.5, None, False)),
            (game("sjeng", "Ravenmoor", "1-0", "White wins on time"), (0.0, "time loss", True)),
            (game("Ravenmoor", "sjeng", "1-0", "White wins on time"), (1.0, "time loss", False)),
            # The flag of the side with material fell, but a bare king cannot win: a draw.
            (game("Ravenmoor", "sjeng", "1/2-1/2", "White wins on time but bare king"),
             (0.5, "time loss", False)),
            (game("sjeng", "Ravenmoor", "1/2-1/2", "Black wins on time but bare king"),
             (0.5, "time loss", False)),
            (game("Ravenmoor", "phalanx", "0-1",
                  "Error: first chess program (/x/ravenmoor.sh) exited unexpectedly"),
             (0.0, "crash", True)),
            (game("phalanx", "Ravenmoor", "0-1",
                  "Error: second chess program (phalanx) exited unexpectedly"),
             (1.0, "crash", False)),
            (game("Ravenmoor", "fairymax", "1-0", "Error writing to second chess program"),
             (1.0, "crash", False)),
            (game("fairymax", "Ravenmoor", "1-0", "Error writing to first chess program"),
             (0.0, "crash", True)),
            (game("Ravenmoor", "fairymax", "0-1", "Illegal move \"e2e5\" from first machine"),
             (0.0, "illegal move", True)),
            (game("fairymax", "Ravenmoor", "1-0", "False draw claim: 'repetition'"),
             (0.0, "false claim", True)),
            (game("fairymax", "Ravenmoor", "*", "xboard exit"), (None, "crash", False)),
        ]
        judged = self.judged(*[g for g, _ in cases])
        self.assertEqual(len(judged), len(cases))
        for (text, expected), got in zip(cases, judged):
            self.assertEqual(got, expected, text)


class EloTest(unittest.TestCase):
    def test_differences_and_intervals(self):
        diff, low, high = match.elo(30, 0, 10)  # 75%
        self.assertAlmostEqual(diff, 190.85, places=1)
        self.assertLess(low, diff)
        self.assertLess(diff, high)
        self.assertAlmostEqual(match.elo(10, 20, 10)[0], 0.0)
        self.assertEqual(match.elo_text(10, 0, 30)[0], "-191")
        # An interval that reaches a score of 0 or 100% is open at that end.
        self.assertEqual(match.elo_text(1, 1, 38), ("-564", "[-inf, -400]"))
        self.assertEqual(match.elo_text(5, 0, 0), ("+inf", "-"))
        self.assertEqual(match.elo_text(0, 0, 0), ("-", "-"))


class MoveFiguresTest(unittest.TestCase):
    """Ravenmoor's depths from xboard's move comments and its answer times from the debug file."""

    def test_depths_are_taken_from_ravenmoors_moves_only(self):
        opening = "1. e4 e5 2. Nf3 "  # the opening's moves carry no comments
        cases = [  # White, Black, moves after the opening, Ravenmoor's depths
            ("Ravenmoor", "sjeng", "Nc6 {+0.10/7 0.2} 3. Bb5 {+0.30/9 0.4} a6 {-0.2/5}", [9]),
            ("sjeng", "Ravenmoor", "Nc6 {+0.10/7 0.2} 3. Bb5 {+0.30/9 0.4} a6 {-0.2/5}", [7, 5]),
            ("Ravenmoor", "sjeng", "{+0.50/11 1.0} Nc6 {#-3/4} 3. Bb5 {#5/12}", [11, 12]),
        ]
        for white, black, moves, expected in cases:
            pgn = game(white, black, "*", "x").split("\n\n")[0] + "\n\n" + opening + moves + " *\n"
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "games.pgn")
                with open(path, "w") as f:
                    f.write(pgn)
                self.assertEqual(match.ravenmoor_depths(match.read_games(path)), expected, moves)

    def test_answer_times_run_from_the_guis_move_to_the_engines(self):
        debug = ("100 >first : time 500\n110 >first : e2e4\n350 <first : move e7e5\n"
                 "400 >second: e7e5\n900 >first : usermove g1f3\n1000 <first : 5 10 3 100 b8c6\n"
                 "1150 <first : move b8c6\n1200 <first : move a7a6\n")
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "xboard.debug"), "w") as f:
                f.write(debug)
            count, seconds = match.move_times(folder)
        self.assertEqual(count, 2)
        self.assertAlmostEqual(seconds, 0.24 + 0.25)


if __name__ == "__main__":
    unittest.main()
