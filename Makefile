# Set-up commands: `make run` builds the optimised engine and starts it; `make test` builds and
# runs every test. The build needs cmake, ninja, g++ and GoogleTest; `make deps` installs them.
BUILD ?= build
RELEASE_BUILD ?= build-release
NATIVE ?= 0
PGO ?= 0
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: all run test test-asan test-tsan deps perft bench bench-eval bench-book test-big-pgn match speed latency signature wac bk tune selfplay fuzz soak clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

# The engine a user runs is built apart from the test build (scripts/build-release.sh; PGO=1
# adds profile-guided optimisation, NATIVE=1 -march=native; neither pays at present).
run: | deps
	RELEASE_BUILD=$(RELEASE_BUILD) NATIVE=$(NATIVE) PGO=$(PGO) JOBS=$(JOBS) bash scripts/build-release.sh
	$(RELEASE_BUILD)/ravenmoor

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The threaded search's tests (label "threads") under ThreadSanitizer, which ends the engine
# with an error status at the first data race between its threads.
test-tsan: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVENMOOR_TSAN=ON
	cmake --build $(TSAN_BUILD) --target ravenmoor test_threads -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L threads

test-asan: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVENMOOR_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow

# The perft benchmark: deep move-tree counts of the reference positions with nodes per second,
# beside Stockfish's figures for the same trees when Stockfish is installed.
perft: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVENMOOR_BENCH=ON
	cmake --build $(BUILD) --target perft_bench -j $(JOBS)
	$(BUILD)/bench/perft_bench

# The evaluation benchmark: evaluations per second over fixed middlegame and endgame positions.
bench-eval: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVENMOOR_BENCH=ON
	cmake --build $(BUILD) --target eval_bench -j $(JOBS)
	$(BUILD)/bench/eval_bench

# The search benchmark: fixed positions searched to a fixed depth, total nodes, time and nodes
# per second, beside Stockfish (one thread, 16 MB hash) in the same run when it is installed.
# Built on its own without the internal consistency checks (NDEBUG), as a user's engine runs.
bench: | deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVENMOOR_BENCH=ON \
	      -DRAVENMOOR_TESTS=OFF -DCMAKE_CXX_FLAGS=-DNDEBUG
	cmake --build $(BENCH_BUILD) --target search_bench -j $(JOBS)
	$(BENCH_BUILD)/bench/search_bench

# The bench tripwire on its own (make test runs it too): prints "Bench: N", the node total of
# bench/bench.in, and fails when it differs from the signature in bench/signature.txt.
signature: all
	$(BUILD)/tests/bench_signature bench/bench.in bench/signature.txt

# Strength: matches against other engines under xboard, with the score and the Elo difference
# per opponent (scripts/match.py --help). For example
#   make match GAMES=100 OPPONENTS=fairymax,previous PREVIOUS=main CONCURRENCY=2
# The opponents are installed on demand, not by the plain `deps`.
match: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor -j $(JOBS)
	@bash scripts/install-deps.sh --match
	python3 scripts/match.py $(if $(ENGINE),--engine $(ENGINE)) $(if $(GAMES),--games $(GAMES)) \
	    $(if $(TC),--tc $(TC)) $(if $(OPPONENTS),--opponents $(OPPONENTS)) \
	    $(if $(CONCURRENCY),--concurrency $(CONCURRENCY)) $(if $(OUT),--out $(OUT)) \
	    $(if $(PREVIOUS),--previous $(PREVIOUS)) $(if $(PROFILE),--profile $(PROFILE)) \
	    $(if $(PREVIOUS_PROFILE),--previous-profile $(PREVIOUS_PROFILE)) $(MATCH_ARGS)

# The tuned profile: ravenmoor-tune fits the evaluation weights to the TCEC games of data/games/
# (unpacked into the build folder) and writes $(BUILD)/tune/tuned.cfg. TUNE_ARGS replaces the
# options (by default a tenth of the positions) and may name more games, such as the self-play
# games of `make selfplay` ($(BUILD)/tune/selfplay.pgn); THREADS sets the worker processes.
# The shipped data/profiles/tuned.cfg comes from self-play games alone (data/README.md).
TUNE_ARGS ?= --sample 0.1
THREADS ?= 1
tune: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor-tune -j $(JOBS)
	mkdir -p $(BUILD)/tune
	xz -dc data/games/tcec_engine_games.pgn.xz > $(BUILD)/tune/tcec_engine_games.pgn
	$(BUILD)/ravenmoor-tune $(BUILD)/tune/tcec_engine_games.pgn --output $(BUILD)/tune/tuned.cfg \
	    --threads $(THREADS) $(TUNE_ARGS)

# Games of the engine against itself for the tuner: SELFPLAY_GAMES games, both sides searching
# SELFPLAY_DEPTH plies, each from a lichess opening line of data/openings/ and two random moves,
# written to $(BUILD)/tune/selfplay.pgn (SELFPLAY_ARGS adds options of ravenmoor-tune).
SELFPLAY_GAMES ?= 2000
SELFPLAY_DEPTH ?= 4
selfplay: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor-tune -j $(JOBS)
	mkdir -p $(BUILD)/tune
	awk -F'\t' 'FNR > 1 { print "[Event \"" $$1 "\"]\n[Result \"*\"]\n\n" $$3 " *\n" }' \
	    data/openings/[a-e].tsv > $(BUILD)/tune/openings.pgn
	$(BUILD)/ravenmoor-tune --selfplay $(SELFPLAY_GAMES) --depth $(SELFPLAY_DEPTH) \
	    --openings $(BUILD)/tune/openings.pgn --output $(BUILD)/tune/selfplay.pgn \
	    --threads $(THREADS) $(SELFPLAY_ARGS)

# Speed: nodes per second against Stockfish (one thread) on ten middlegames, 2 s each, side by
# side in one run; prints the median ratio. PROFILE=file starts the engine with that profile.
speed: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor -j $(JOBS)
	@bash scripts/install-deps.sh --match
	python3 scripts/speed_ratio.py $(if $(ENGINE),--engine $(ENGINE)) \
	    $(if $(PROFILE),--profile $(PROFILE)) $(SPEED_ARGS)

# Answer latency: what the dialogue costs a move when the clock leaves nothing to think with
# (xboard with and without pondering, then UCI).
latency: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor -j $(JOBS)
	python3 scripts/answer_latency.py $(if $(ENGINE),--engine $(ENGINE))
	python3 scripts/answer_latency.py $(if $(ENGINE),--engine $(ENGINE)) --ponder
	python3 scripts/answer_latency.py $(if $(ENGINE),--engine $(ENGINE)) --protocol uci

# The book-creation benchmark: CREATEBOOK on the TCEC games at 50 half-moves beside polyglot's
# make-book on the same file, interleaved in the same run; it must reach half polyglot's speed.
bench-book: all
	bash bench/book_bench.sh $(BUILD)/ravenmoor

# CREATEBOOK on a 500 MB PGN file with damaged text, in bounded memory (slow; not in `make test`).
test-big-pgn: all
	bash tests/huge/big_pgn.sh $(BUILD)/ravenmoor

# The classic test suites as a user runs them: Win At Chess at one second a position and
# Bratko-Kopec at ten, with the solved count (timed: run them on a quiet machine).
wac: all
	bash bench/suite_run.sh $(BUILD)/ravenmoor wac 1s

bk: all
	bash bench/suite_run.sh $(BUILD)/ravenmoor bk 10s

# The fuzz targets (clang's libFuzzer with ASan and UBSan), each run for FUZZ_SECONDS from seeds
# made of the repository's data; CI runs them for a few seconds each.
fuzz: | deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DRAVENMOOR_FUZZ=ON -DRAVENMOOR_TESTS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Soak: long runs of games against fairymax and Stockfish in both dialogues, pondering on and
# off, at two fast time controls, with a report of every fault and of the engine's memory
# (scripts/soak.py --help). For example `make soak GAMES=1000 CONCURRENCY=2`.
soak: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target ravenmoor default_book -j $(JOBS)
	@bash scripts/install-deps.sh --match
	python3 scripts/soak.py $(if $(GAMES),--games $(GAMES)) \
	    $(if $(CONCURRENCY),--concurrency $(CONCURRENCY)) $(if $(OUT),--out $(OUT)) $(SOAK_ARGS)

deps:
	@bash scripts/install-deps.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
