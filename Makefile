# Recorte's commands. `make run` starts the program; `make test` runs every test. Both install
# whatever is missing first.

.PHONY: all deps build host run test fuzz clean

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

# Fuzzes every reader of outside bytes for FUZZ_SECONDS (600) each, all at once; any crash is
# saved in fuzz/regressions/, which `make test` replays.
fuzz:
	scripts/fuzz.sh

clean:
	rm -rf build
