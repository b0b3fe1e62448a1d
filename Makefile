# Recorte's commands. `make run` starts the program; `make test` runs every test. Both install
# whatever is missing first.

.PHONY: all deps build host run test bench fuzz screenshots dist clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake --preset win32 >/dev/null
	cmake --build --preset win32

host: deps
	cmake --preset host >/dev/null
	cmake --build --preset host

run: build
	scripts/run.sh

test: build host
	scripts/test.sh

# Benchmarks on a private display under a warm wineserver: one table, medians beside floors.
bench: deps
	scripts/bench.sh

# The README's pictures, taken of the real program on the test display.
screenshots: build host
	scripts/screenshots.sh

# A zip for Windows users: recorte.exe, the README and the licence.
dist: build
	scripts/dist.sh

# Fuzzes every reader of outside bytes for FUZZ_SECONDS (600) each, all at once; any crash is
# saved in fuzz/regressions/, which `make test` replays.
fuzz:
	scripts/fuzz.sh

clean:
	rm -rf build
