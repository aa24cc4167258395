# The two commands a newcomer types: `make run` and `make test`.
PRESET ?= release
TEST_PRESET ?= debug
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc)
ARGS ?=
# make fuzz: seconds per target, the targets (empty: all) and how many run at once.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_WORKERS ?= 1
# make soak-crash: kills in all, and lanes of campaigns side by side.
SOAK_KILLS ?= 1000
SOAK_LANES ?= 5

.PHONY: deps run build test test-asan bench fuzz soak-crash clean

deps:
	bash scripts/install-deps.sh

build/%/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset $* -DSCOPELINE_WERROR=$(WERROR)

build: deps
	cmake --preset $(PRESET) -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: deps
	cmake --preset release -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS) --target scopeline
	bash scripts/run-game.sh build/release/app/scopeline $(ARGS)

test: deps
	cmake --preset $(TEST_PRESET) -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset $(TEST_PRESET)

test-asan: deps
	cmake --preset asan -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: deps
	cmake --preset release -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-bench.sh build/release

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_WORKERS=$(FUZZ_WORKERS) bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

soak-crash: deps
	cmake --preset release -DSCOPELINE_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS) --target scopeline
	bash scripts/crash-soak.sh build/release/app/scopeline $(SOAK_KILLS) $(SOAK_LANES)

clean:
	rm -rf build
