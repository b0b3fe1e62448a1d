# Recorte's commands. `make run` starts the program; `make test` runs every test. Both install
# whatever is missing first.

# Builds use every core unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc)

.PHONY: all deps build host run test stress-test bench soak fuzz screenshots dist clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32

host: deps
	cmake --preset host >/dev/null
	cmake --build --preset host

# Builds the program alone and starts it, one line per step (scripts/run.sh); Ctrl-C stops it.
run: deps
	@scripts/run.sh --build

# Builds and runs every test (scripts/test.sh): one line per test case, the build's output only
# when it fails, and last "N passed, N failed". CTEST_ARGS="-R e2e.closing" narrows it.
test: deps
	@scripts/deps.sh --test
	@scripts/test.sh

# The whole suite STRESS_RUNS (3) times, each from a fresh clone at a path with a space and a
# letter outside ASCII, beside a CPU hog per two cores; STRESS_CPUS="13,14" pins every run and
# its hogs to those cores (scripts/stress-test.sh).
stress-test: deps
	@scripts/deps.sh --test
	@scripts/stress-test.sh

# Benchmarks on a private display under a warm wineserver: one table, medians beside floors.
bench: deps
	scripts/bench.sh

# The long sessions: the whole in-process soak (70,000 frame moves, 2,000 activations, 500
# captures), then the 10 ms timer for RECORTE_SOAK_SECONDS (600) with memory and GDI objects sampled.
soak: build host
	ROOTPATTERN=build/host/tests/tools/rootpattern scripts/testenv.sh sh -c \
	  '"$$ROOTPATTERN" && wine build/win32/tests/win/soak_test.exe && wine build/win32/tests/win/timer_soak.exe'

# The README's pictures, taken of the real program on the test display.
screenshots: build host
	scripts/screenshots.sh

# A zip for Windows users: recorte.exe, a short README of their own and the licence.
dist: build
	scripts/dist.sh

# Fuzzes every reader of outside bytes for FUZZ_SECONDS (600) each, all at once; any crash is
# saved in fuzz/regressions/, which `make test` replays.
fuzz:
	scripts/fuzz.sh

clean:
	rm -rf build
