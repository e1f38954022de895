# SPDX-License-Identifier: MIT
# The two commands a newcomer needs: `make run` and `make test`. Each first
# installs whatever Debian packages are missing, then configures and builds.

BUILD     ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz test-sanitize format-check package clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-talvenik $(BUILD)

# The checking targets build with warnings as errors; `make run` and `make
# build` keep whatever the build folder was configured with (off at first).
WERROR = -DTALVENIK_WERROR=ON

test: configure
	@grep -qx 'TALVENIK_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(WERROR)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@bash scripts/run-benchmarks $(BUILD)

# The sanitizer options hold for the build too: discovering the tests runs
# every test program once.
SAN_ENV = QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVENIK_SANITIZE=ON -DTALVENIK_BENCH=OFF $(WERROR) $(CMAKE_FLAGS)
	$(SAN_ENV) cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENIK_FUZZ=ON -DTALVENIK_TESTS=OFF -DTALVENIK_BENCH=OFF $(WERROR) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target talvenik_fuzzers
	@bash scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Every tracked C++ source as clang-format writes it with the repository's
# .clang-format; lists what differs and fails when anything does.
FORMATTED = git ls-files -z '*.cpp' '*.h' '*.h.in'

format-check: deps
	@$(FORMATTED) | xargs -0 clang-format --dry-run --Werror
	@echo "format-check: $$($(FORMATTED) | tr -cd '\0' | wc -c) files formatted"

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
